#include "game/money/PlatformMoneyHost.h"

#include "base/SystemServices.h"
#include "platform/CPlatformCommunicationProtocols.h"

namespace wyndale {

PlatformMoneyHost::PlatformMoneyHost(tavn::CPlatformCommunicationProtocols& platform, tavn::GameSettingsFile& settings,
                                     tavn::SystemServices& services)
    : platform_(platform), settings_(settings), services_(services) {}

void PlatformMoneyHost::AddBank(int32_t amount, int32_t tickets) { platform_.AddBank(amount, 0, 0, 0, tickets); }

void PlatformMoneyHost::SaveGameSettings() { settings_.Save(); }

void PlatformMoneyHost::WriteSaveData() { services_.WriteSaveData(); }

}  // namespace wyndale

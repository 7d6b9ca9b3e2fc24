/*
 * Carries out the money rules' side effects on the terminal: each method passes straight on to the
 * platform link, the settings file, the journal or the system services.
 */
#include "game/money/PlatformMoneyHost.h"

#include "base/SystemServices.h"
#include "persist/Journal.h"
#include "platform/CPlatformCommunicationProtocols.h"

namespace wyndale {

PlatformMoneyHost::PlatformMoneyHost(tavn::CPlatformCommunicationProtocols& platform, tavn::GameSettingsFile& settings,
                                     tavn::Journal& journal, tavn::SystemServices& services)
    : platform_(platform), settings_(settings), journal_(journal), services_(services) {}

// The amount and the tickets fill the first and last arguments; the three between are always 0.
void PlatformMoneyHost::AddBank(int32_t amount, int32_t tickets) { platform_.AddBank(amount, 0, 0, 0, tickets); }

void PlatformMoneyHost::SaveGameSettings() { settings_.Save(); }

void PlatformMoneyHost::SaveJournal() { journal_.Save(); }

void PlatformMoneyHost::WriteSaveData() { services_.WriteSaveData(); }

}  // namespace wyndale

// The terminal's side of the money rules: payments go to the bank through the platform link, the
// game settings, the journal and Save.dat are written to the VariableFolder. The game screen
// derives from it to show the cashpot texts and the ticket token.
#pragma once

#include "game/money/MoneyRules.h"

namespace tavn {
class CPlatformCommunicationProtocols;
class Journal;
class SystemServices;
}  // namespace tavn

namespace wyndale {

class PlatformMoneyHost : public MoneyHost {
public:
    PlatformMoneyHost(tavn::CPlatformCommunicationProtocols& platform, tavn::GameSettingsFile& settings,
                      tavn::Journal& journal, tavn::SystemServices& services);

    // The result is not examined: the platform link reports its own failures.
    void AddBank(int32_t amount, int32_t tickets) override;
    void SaveGameSettings() override;
    void SaveJournal() override;
    void WriteSaveData() override;

private:
    tavn::CPlatformCommunicationProtocols& platform_;  // the host's bank
    tavn::GameSettingsFile& settings_;                 // GameSettings.dat
    tavn::Journal& journal_;                           // Journal.dat
    tavn::SystemServices& services_;                   // Save.dat
};

}  // namespace wyndale

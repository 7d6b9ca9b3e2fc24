// Plays whole paid games headless with the game's own rules: the session's stake and cashpot
// preparation, the round flow's decisions, the card table, the money rules and the real game
// settings steering. A simulated player chooses the touches and answers the offers; a simulated
// bank takes the payments. Nothing is written to disk while it runs.
#pragma once

#include "PlayerModel.h"
#include "base/SystemServices.h"
#include "game/cards/CardTable.h"
#include "game/cards/Dealer.h"
#include "game/money/MoneyRules.h"
#include "game/play/RoundFlow.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace wyndale::payout {

struct SimulationOptions {
    int32_t priceOfPlay = 100;        // 100 or 50 pence
    float payoutPercentage = 30;      // of every stake
    float mainBalance = 0;            // starting "Main" balance, pence
    float cashpotBalance = 0;         // starting "Cashpot" balance, pence
    uint32_t seed = 1;                // the game's and the player's draws
    bool goldenTicket = false;        // the platform runs the golden ticket game
};

// What one game did.
struct GameRecord {
    int level = 0;                // chosen at its start
    int rounds = 0;               // rounds dealt
    uint32_t score = 0;           // final score
    int32_t paid = 0;             // cash paid into the bank
    int prizeStep = -1;           // ladder step paid, -1: none
    bool cashpotHit = false;      // the cashpot was paid
    uint32_t cashpotValue = 0;    // the cashpot's points at the game's start, 0: none
    int32_t tickets = 0;          // golden tickets paid
};

// The simulated bank: every payment is counted.
struct SimulatedBank : MoneyHost {
    int64_t paid = 0;            // pence over the whole run
    int64_t tickets = 0;         // golden tickets over the whole run
    int32_t lastAmount = 0;      // the game's payments
    int32_t lastTickets = 0;
    void AddBank(int32_t amount, int32_t ticketCount) override;
    void SaveGameSettings() override {}  // the balances stay in memory
    void SaveJournal() override {}       // as do the counters
    void WriteSaveData() override {}
};

class PayoutSimulator {
public:
    // trace, when given, receives the events of the games played while tracing is on.
    PayoutSimulator(const SimulationOptions& options, const PlayerSettings& player, DeckSource& decks);
    ~PayoutSimulator();
    PayoutSimulator(const PayoutSimulator&) = delete;
    PayoutSimulator& operator=(const PayoutSimulator&) = delete;

    GameRecord PlayGame();
    void SetTrace(std::ostream* trace) { trace_ = trace; }

    float Balance(const char* variable) const { return settings_->Balance(variable); }
    int32_t PriceOfPlay() const { return money_->PriceOfPlay(); }
    int32_t JournalTotal(const char* counter) const;
    const SimulatedBank& Bank() const { return bank_; }

private:
    class Events;
    enum class RoundResult { Over, CashpotHit };

    RoundResult PlayRound();
    void Pay(GameRecord& record);
    // Writes a line to the trace; a line to be made is only made while tracing.
    void Trace(const char* line) const;
    template <typename MakeLine>
    void Trace(MakeLine&& makeLine) const {
        if (trace_ != nullptr) *trace_ << makeLine() << '\n';
    }

    struct Scratch {
        Scratch();
        ~Scratch();
        std::string path;  // a temporary folder for the files the engine objects write on exit
    } scratch_;
    tavn::SystemServices services_;
    std::unique_ptr<tavn::GameSettingsFile> settings_;
    std::unique_ptr<tavn::Journal> journal_;
    SimulatedBank bank_;
    std::unique_ptr<MoneyRules> money_;
    std::unique_ptr<Events> events_;
    CardTable table_;
    Dealer dealer_;
    RoundFlow flow_;
    Player player_;
    bool goldenTicket_;            // tickets may be won in every game
    int lastLevel_ = 0;            // the level the next play is counted under
    double clock_ = 0;             // seconds since the round's deal was accepted
    std::ostream* trace_ = nullptr;
};

}  // namespace wyndale::payout

/*
 * Plays whole paid games through the engine's own money rules, round flow and card table, with a
 * model player choosing touches and a counting bank taking payments. The constructor wires the
 * engine objects over one set of system services and one generator, then seeds, prices and loads
 * the settings before choosing the first level. PlayGame books the stake and loops over PlayRound,
 * which advances a simulated clock by the player's touch times until the round times out or the
 * flow ends it. Trace lines are built only while a trace stream is set.
 */
#include "PayoutSimulator.h"

#include "game/GameSettingsDefinition.h"
#include "persist/TerminalBuild.h"

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>

namespace wyndale::payout {
namespace {

constexpr uint64_t kPlayerSeedMix = 0x9e3779b97f4a7c15ull;  // keeps the player's draws apart
constexpr uint32_t kGeneratorModulus = 2147483647u;         // the engine generator's modulus

uint32_t GeneratorState(uint32_t seed) {
    // The state lies in 1 to modulus minus 1: a seed of 0 or of the modulus itself gives 0, which
    // becomes 1, while seed 5 stays 5.
    const uint32_t state = seed % kGeneratorModulus;
    return state == 0 ? 1 : state;
}

}  // namespace

void SimulatedBank::AddBank(int32_t amount, int32_t ticketCount) {
    // Run totals and the current game's figures grow together; PlayGame clears the last ones
    // before each game, so several payments in one game add up.
    paid += amount;
    tickets += ticketCount;
    lastAmount += amount;
    lastTickets += ticketCount;
}

// The table's events: the middle tower's ticket try goes to the round flow; with a trace, every
// event is written out.
class PayoutSimulator::Events final : public TableEvents {
public:
    explicit Events(PayoutSimulator& simulator) : simulator_(simulator) {}

    void GoldenTicketTry() override {
        if (simulator_.flow_.TryWinTicket()) simulator_.Trace("  golden ticket won");
    }
    void PointsScored(int position, uint32_t points) override {
        simulator_.Trace([&] { return "  card " + std::to_string(position) + " played: +" + std::to_string(points); });
    }
    void TowerCompleted(int tower, int, int) override {
        simulator_.Trace([&] { return "  tower " + std::to_string(tower) + " completed"; });
    }
    void WrongTouch(int position) override {
        simulator_.Trace([&] { return "  card " + std::to_string(position) + " cannot be played"; });
    }
    void ScorePenalised(uint32_t deduction, uint32_t, int card) override {
        simulator_.Trace([&] { return "  penalty -" + std::to_string(deduction) + " at card " + std::to_string(card); });
    }
    void WasteCardShown(int wasteIndex, int value) override {
        simulator_.Trace([&] {
            return "  waste " + std::to_string(wasteIndex) + " shows " + std::to_string(value) + " (rank " +
                   std::to_string(Rank(value)) + ")";
        });
    }

private:
    PayoutSimulator& simulator_;
};

PayoutSimulator::Scratch::Scratch() {
    // mkdtemp creates the folder and replaces the trailing XXXXXX in place; on failure path stays
    // empty and the variable path is left unchanged.
    std::string pattern = (std::filesystem::temp_directory_path() / "wyndale-payout-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
}

PayoutSimulator::Scratch::~Scratch() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

// Members are built in declaration order, so settings_ and journal_ exist before money_ takes
// references to them. The settings callback calls money_, which is still empty while settings_ is
// built, so the reset actions may only run from Load in the body. The price goes in as text only
// when it is not the standard price. The player's seed is xor-ed with a constant so its draws
// differ from the game generator's.
PayoutSimulator::PayoutSimulator(const SimulationOptions& options, const PlayerSettings& player, DeckSource& decks)
    : settings_(std::make_unique<tavn::GameSettingsFile>(
          services_, MakeGameSettingsDefinition([this] { money_->RestartCashpot(); }))),
      journal_(std::make_unique<tavn::Journal>(services_, tavn::TerminalBuild::JournalCheckText())),
      money_(std::make_unique<MoneyRules>(
          MoneyBooks{*settings_, *journal_, services_.Saved(), services_.Variables(), services_.Generator()}, bank_,
          options.priceOfPlay == kStandardPrice ? std::nullopt : std::optional(std::to_string(options.priceOfPlay)))),
      events_(std::make_unique<Events>(*this)),
      table_(services_.Generator(), events_.get()),
      dealer_(decks, services_.Generator()),
      flow_(*money_, table_, dealer_, *journal_),
      player_(player, options.seed ^ kPlayerSeedMix),
      goldenTicket_(options.goldenTicket) {
    // The engine objects write their files once more when they end: into the scratch folder.
    std::error_code ignored;
    if (!scratch_.path.empty()) {
        services_.SetVariablePath(std::filesystem::relative(scratch_.path, std::filesystem::current_path(), ignored).string());
    }
    services_.Generator().SetState(GeneratorState(options.seed));
    settings_->SetPayoutPercentage(0, options.payoutPercentage);
    money_->ApplyPriceRule();
    settings_->Load();  // a fresh terminal: nothing saved, so the reset actions start the cashpot
    settings_->SetBalance(kMainVariable, options.mainBalance);
    settings_->SetBalance(kCashpotVariable, options.cashpotBalance);
    if (goldenTicket_) services_.Variables().SetVariable(kTicketGameVariable, "yes");
    lastLevel_ = money_->ChooseLevel();
}

PayoutSimulator::~PayoutSimulator() = default;

// The first entry's value, or 0 when the counter is missing or has no entries.
int32_t PayoutSimulator::JournalTotal(const char* counter) const {
    const auto* entries = journal_->Read(counter);
    return entries != nullptr && !entries->empty() ? entries->front().value : 0;
}

void PayoutSimulator::Trace(const char* line) const {
    if (trace_ != nullptr) *trace_ << line << '\n';
}

GameRecord PayoutSimulator::PlayGame() {
    money_->PrepareCashpot();
    // The stake is booked under lastLevel_, the previous game's level or, for the first game, the
    // constructor's choice, before StartGame sets this game's level.
    BookPaidGame(*journal_, *settings_, lastLevel_);
    if (goldenTicket_) services_.Variables().SetVariable(kAllowTicketVariable, "yes");
    // Cleared so record.paid and record.tickets hold only this game's payments.
    bank_.lastAmount = 0;
    bank_.lastTickets = 0;

    GameRecord record;
    // Read before StartGame, so it is the cashpot's value at the game's start.
    record.cashpotValue = money_->CashpotActive() ? money_->CashpotValue() : 0;
    flow_.StartGame(services_.Saved().recordRun);
    record.level = lastLevel_ = flow_.Level();
    Trace([&] { return "game: level " + std::to_string(record.level) + ", target " + std::to_string(flow_.Target()) +
          (record.cashpotValue != 0 ? ", cashpot " + std::to_string(record.cashpotValue) + " points" : ", no cashpot"); });

    bool over = false;
    while (!over) {
        // A cashpot hit pays at once and ends the game, skipping the round bonus and EndRound.
        if (PlayRound() == RoundResult::CashpotHit) {
            Trace([&] { return "cashpot reached at " + std::to_string(table_.Score()); });
            Pay(record);
            break;
        }
        const int ticksLeft = TicksLeftAfter(clock_, flow_.Level());
        const uint32_t bonus = flow_.RoundBonus(ticksLeft);
        table_.AddPoints(bonus);
        Trace([&] { return "round " + std::to_string(flow_.Round()) + " ends: bonus " + std::to_string(bonus) + ", score " +
              std::to_string(table_.Score()) + ", target " + std::to_string(flow_.Target()); });
        switch (flow_.EndRound()) {
            case RoundFlow::RoundEnd::TryAgain: Trace("TRY AGAIN"); break;
            case RoundFlow::RoundEnd::NextRound: Trace([&] { return "qualified; next target " + std::to_string(flow_.Target()); }); break;
            case RoundFlow::RoundEnd::GameOver: Trace("GAME OVER"); over = true; break;
            case RoundFlow::RoundEnd::PayPrize: Pay(record); over = true; break;
            case RoundFlow::RoundEnd::OfferPrize:
                // Collecting pays and ends the game; refusing calls Gamble and plays on for the
                // flow's new prize and target.
                if (player_.Collects(flow_.Prize())) {
                    Trace([&] { return "offer " + std::to_string(flow_.Prize()) + "p: collect"; });
                    Pay(record);
                    over = true;
                } else {
                    flow_.Gamble();
                    Trace([&] { return "offer: gamble for " + std::to_string(flow_.Prize()) + "p, target " + std::to_string(flow_.Target()); });
                }
                break;
        }
    }
    flow_.EndGame();
    // Saved so the next StartGame receives this table's record run.
    services_.Saved().recordRun = table_.RecordRun();
    record.rounds = flow_.Round();
    record.score = table_.Score();
    // Taken from the bank's per-game figures rather than Pay's amount, so every AddBank call of
    // the game counts.
    record.paid = bank_.lastAmount;
    record.tickets = bank_.lastTickets;
    Trace([&] { return "paid " + std::to_string(record.paid) + "p, tickets " + std::to_string(record.tickets) + ", final score " +
          std::to_string(record.score); });
    return record;
}

PayoutSimulator::RoundResult PayoutSimulator::PlayRound() {
    flow_.DealRound();
    flow_.StartRound();
    table_.TurnTableauFaceDown();  // the deal is taken at once; the clock starts
    // Reset after the tableau is turned, so touch times count from the accepted deal.
    clock_ = 0;
    const DeckFile* deck = dealer_.LastDeck();
    // Only an Optimal player follows the deal's notes line; with no deck the line is empty.
    player_.StartRound(deck != nullptr ? ParseMoveLine(deck->NotesLine(dealer_.LastDealIndex())) : std::vector<int>{});
    Trace([&] { return "round " + std::to_string(flow_.Round()) + ": deck " + std::to_string(dealer_.LastDeckNumber()) + " deal " +
          std::to_string(dealer_.LastDealIndex()) + ", waste card " + std::to_string(table_.WasteValue()); });

    const double roundSeconds = RoundSeconds(flow_.Level());
    while (true) {
        const double next = clock_ + player_.NextTouchSeconds();
        // A touch that would land at or past the round's end never happens: with a 30 s round,
        // clock 29.5 and a 0.8 s gap give 30.3, so the clock stops at 30 and the round times out.
        if (next >= roundSeconds) {
            clock_ = roundSeconds;
            flow_.TimedOut();
            Trace("TIME OUT");
            return RoundResult::Over;
        }
        clock_ = next;
        const Touch touch = player_.ChooseTouch(table_);
        Trace([&] {
            std::ostringstream line;
            line << std::fixed << std::setprecision(2) << clock_ << "s "
                 << (touch.kind == Touch::Kind::Stock ? "stock" : "card " + std::to_string(touch.position));
            return line.str();
        });
        if (touch.kind == Touch::Kind::Card) table_.TouchCard(touch.position);
        if (touch.kind == Touch::Kind::Stock) table_.TurnCard();
        if (touch.kind != Touch::Kind::None) {
            Trace([&] { return "  score " + std::to_string(table_.Score()) + ", run " + std::to_string(table_.CurrentRun()); });
        }
        // CheckTouch runs even for a None touch, which leaves the table unchanged while the clock
        // has moved on.
        switch (flow_.CheckTouch()) {
            case RoundFlow::AfterTouch::Play: break;
            case RoundFlow::AfterTouch::CashpotHit: return RoundResult::CashpotHit;
            case RoundFlow::AfterTouch::Cleared: Trace("CLEARED"); return RoundResult::Over;
            case RoundFlow::AfterTouch::NoMorePlays: Trace("NO MORE PLAYS"); return RoundResult::Over;
        }
    }
}

void PayoutSimulator::Pay(GameRecord& record) {
    // Only a non-cashpot payment records a ladder step, so prizeStep stays -1 for a cashpot.
    record.cashpotHit = money_->CashpotReached(table_.Score());
    if (!record.cashpotHit) record.prizeStep = flow_.PrizeStep();
    const int32_t amount = flow_.Pay();
    Trace([&] { return std::string(record.cashpotHit ? "cashpot" : "prize") + " paid: " + std::to_string(amount) + "p"; });
}

}  // namespace wyndale::payout

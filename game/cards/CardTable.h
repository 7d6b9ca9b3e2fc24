// The card table of one game: the 52 card slots by deal position, the 4 by 10 tableau grid, the
// waste pile and stock, runs, tower bonuses and the score, with the rules of playing a tableau
// card, turning a stock card, penalties and the end of a round. Everything the screen shows for a
// rule event goes out through TableEvents, so the same rules run headless and on screen.
#pragma once

#include "base/RandomGenerator.h"
#include "game/cards/CardRules.h"
#include "game/cards/TableauView.h"

#include <array>
#include <cstdint>
#include <vector>

namespace wyndale {

// What the screen does for each rule event; every event is optional.
class TableEvents {
public:
    virtual ~TableEvents() = default;
    virtual void CardHidden(int /*position*/) {}                  // played, or the old waste card
    virtual void RecordRunRaised(int /*run*/) {}                  // "Best Runs" blinks
    virtual void PointsScored(int /*position*/, uint32_t /*points*/) {}  // floating points at the card
    // A tower's peak was played: its sound number (1..3) and the star burst's sound (1..4).
    virtual void TowerCompleted(int /*tower*/, int /*towerSound*/, int /*starsSound*/) {}
    virtual void GoldenTicketTry() {}                              // the middle tower was completed
    virtual void WasteCardShown(int /*wasteIndex*/, int /*value*/) {}  // the waste pile shows a new face
    virtual void CardTurnedFaceUp(int /*position*/) {}
    virtual void CardSelected(bool /*higher*/) {}                 // a legal touch: hi or lo sound
    virtual void WrongTouch(int /*position*/) {}                  // the card flashes red
    virtual void StockTurnStarted(bool /*veryStrong*/) {}         // a run of 6 or more ended
    // The score was lowered: the deduction, the lowered score and the card it sinks from (-1: none).
    virtual void ScorePenalised(uint32_t /*deduction*/, uint32_t /*score*/, int /*card*/) {}
};

class CardTable {
public:
    enum class Touch { Played, Wrong };

    explicit CardTable(tavn::RandomGenerator& random, TableEvents* events = nullptr);

    void SetEvents(TableEvents* events) { events_ = events; }

    // Game start: the level, score and runs cleared; a record run outside 0..26 becomes 0.
    void StartGame(int level, uint32_t recordRun);
    // Lays a deal: tableau positions into the grid over the layout mask, waste index 28, no
    // tower bonus, not cleared. The screen lays the cards out and shows them.
    void Deal(const Deal& deal);
    // The deck is accepted: the tableau cards above the bottom row are turned face down.
    void TurnTableauFaceDown();

    bool IsCovered(int value) const;
    static bool AreAdjacent(int a, int b) { return TableauLayout::AreAdjacent(a, b); }
    // Tableau positions on the table, uncovered and a rank away from the waste card, in order.
    std::vector<int> PlayableCards() const;
    bool IsLegalPlay(int position) const;
    // The topmost card on the table whose rectangle holds the design-screen point, or -1.
    int HitTableau(int x, int y) const;

    // A touch on tableau card i: played when legal, otherwise a wrong touch (run 0, penalty).
    Touch TouchCard(int position);
    void PlayCard(int position);
    // Turns the next stock card, each playable card costing a penalty; false at waste index 50.
    bool TurnCard();
    bool CanTurn() const { return wasteIndex_ < kLastWastePosition; }
    void PenaliseScore(uint32_t points, int card);
    // Adds the counted end-of-round bonus.
    void AddPoints(uint32_t points) { score_ += points; }

    bool AnyPlayLeft() const;
    // Cleared, or nothing playable with the stock used up.
    bool RoundOver() const { return cleared_ || (wasteIndex_ > kLastWastePosition - 1 && !AnyPlayLeft()); }

    int Value(int position) const { return slots_[position].value; }
    bool Visible(int position) const { return slots_[position].visible; }
    bool FaceDown(int position) const { return slots_[position].faceDown; }
    int WasteIndex() const { return wasteIndex_; }
    int WasteValue() const { return slots_[wasteIndex_].value; }
    int CardsLeft() const { return wyndale::CardsLeft(wasteIndex_); }
    int CurrentRun() const { return currentRun_; }
    int BestRun() const { return bestRun_; }
    uint32_t RecordRun() const { return recordRun_; }
    uint32_t TowerBonus() const { return towerBonus_; }
    bool Cleared() const { return cleared_; }
    uint32_t Score() const { return score_; }
    int Level() const { return level_; }
    int GridCell(int row, int column) const { return grid_[row][column]; }
    // The tableau as it stands, for looking ahead.
    const TableauView& View() const { return view_; }

private:
    // The card at a tableau position still lies under a card.
    bool PositionCovered(int position) const { return (layout_.CoveringCards(position) & view_.OnTable()) != 0; }

    struct Slot {
        int value = 0;          // card value shown by this card object
        bool visible = false;   // on the table (tableau) or on the waste pile
        bool faceDown = false;  // turned over at the deck's acceptance
    };

    void ApplyFaceUpRule();

    const TableauLayout& layout_;                     // the grid cells of the positions
    tavn::RandomGenerator& random_;                   // the engine's generator
    TableEvents* events_;                             // the screen, or none
    std::array<Slot, kDealCards> slots_{};            // by deal position
    std::array<std::array<int8_t, kGridColumns>, kGridRows> grid_{};  // card values, -1 empty
    // The same tableau as masks of the layout, for the frequent questions of play.
    TableauView view_{{}, 0, 0};
    int faceDownCards_ = 0;                           // tableau cards lying face down
    int wasteIndex_ = kFirstWastePosition;            // deal position of the waste card
    int currentRun_ = 0;                              // plays since the last turn or wrong touch
    int bestRun_ = 0;                                 // longest run of this game
    uint32_t recordRun_ = 0;                          // longest run ever
    uint32_t towerBonus_ = 0;                         // tower bonuses of this deal
    bool cleared_ = false;                            // all three towers completed
    uint32_t score_ = 0;                              // points of this game
    int level_ = 0;                                   // 0 hardest .. 4 easiest
};

}  // namespace wyndale

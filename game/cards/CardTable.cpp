/*
 * Keeps one game's table in three forms that change together. Slots by deal position hold what is
 * shown, a value grid holds screen cells for covering, and a TableauView of masks answers legality
 * and look-ahead. StartGame resets score and runs, and Deal fills all three forms. TouchCard,
 * PlayCard and TurnCard then update them, each ending with ApplyFaceUpRule so that a face-down
 * card turns up once nothing covers it. Penalties draw from the shared generator.
 */
#include "game/cards/CardTable.h"

#include <algorithm>
#include <bit>

namespace wyndale {
namespace {

constexpr int kFaceDownPositions = 18;  // rows 0..2 (positions 0..17) turn over when the deck is accepted
constexpr int kVeryStrongRun = 6;    // a stock turn ending a run this long earns a cheer
constexpr int kTowerColumns = 3;     // columns per tower in the peak row
constexpr int kStarsSounds = 4;      // "Stars1".."Stars4"
constexpr int8_t kEmpty = -1;

}  // namespace

CardTable::CardTable(tavn::RandomGenerator& random, TableEvents* events)
    : layout_(TableauLayout::Get()), random_(random), events_(events) {
    for (auto& row : grid_) row.fill(kEmpty);
}

void CardTable::StartGame(int level, uint32_t recordRun) {
    level_ = std::clamp(level, 0, kLevels - 1);
    // A stored record above 26 counts as 0, so the first card played in any run raises it.
    recordRun_ = recordRun > static_cast<uint32_t>(kMaxRecordRun) ? 0 : recordRun;
    currentRun_ = 0;
    bestRun_ = 0;
    score_ = 0;
}

void CardTable::Deal(const wyndale::Deal& deal) {
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const int position = layout_.PositionAt(row, column);
            grid_[row][column] = position < 0 ? kEmpty : static_cast<int8_t>(deal[position]);
        }
    }
    for (int position = 0; position < kDealCards; ++position) {
        slots_[position] = Slot{deal[position], position < kTableauCards, false};
    }
    slots_[kFirstWastePosition].visible = true;
    std::array<int, kTableauCards> tableau{};
    std::copy_n(deal.begin(), kTableauCards, tableau.begin());
    view_ = TableauView(tableau, kFullTableau, deal[kFirstWastePosition]);
    faceDownCards_ = 0;
    wasteIndex_ = kFirstWastePosition;
    cleared_ = false;
    towerBonus_ = 0;
}

void CardTable::TurnTableauFaceDown() {
    for (int position = 0; position < kFaceDownPositions; ++position) {
        // Only cards not yet face down are counted, so a second call leaves faceDownCards_
        // unchanged.
        if (!slots_[position].faceDown) {
            slots_[position].faceDown = true;
            ++faceDownCards_;
        }
    }
}

bool CardTable::IsCovered(int value) const {
    for (int row = 0; row < kGridRows - 1; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            if (grid_[row][column] != value) continue;
            // A card is covered by a card in the next row at its own column or the column after
            // it. The bottom row is never checked because nothing lies on it.
            const bool below = grid_[row + 1][column] != kEmpty;
            const bool belowNext = column + 1 < kGridColumns && grid_[row + 1][column + 1] != kEmpty;
            if (below || belowNext) return true;
        }
    }
    return false;
}

bool CardTable::IsLegalPlay(int position) const {
    // The range check keeps the shift inside the mask's 28 position bits.
    if (position < 0 || position >= kTableauCards) return false;
    return (view_.Playable() >> position & 1) != 0;
}

std::vector<int> CardTable::PlayableCards() const {
    std::vector<int> playable;
    for (TableauMask rest = view_.Playable(); rest != 0; rest &= rest - 1) playable.push_back(std::countr_zero(rest));
    return playable;
}

bool CardTable::AnyPlayLeft() const { return view_.Playable() != 0; }

int CardTable::HitTableau(int x, int y) const {
    // The search runs from the highest position down because later positions lie on top, so the
    // topmost visible card wins where rectangles overlap.
    for (int position = kTableauCards - 1; position >= 0; --position) {
        if (slots_[position].visible && TableauTouchRect(position).Contains(x, y)) return position;
    }
    return -1;
}

CardTable::Touch CardTable::TouchCard(int position) {
    if (IsLegalPlay(position)) {
        // Higher or lower is judged against the current waste card, before PlayCard replaces it.
        if (events_) events_->CardSelected(IsHigher(slots_[position].value, WasteValue()));
        PlayCard(position);
        return Touch::Played;
    }
    // A wrong touch ends the run before the penalty, which can at most empty the score.
    currentRun_ = 0;
    if (events_) events_->WrongTouch(position);
    PenaliseScore(WrongTouchPenalty(level_, random_), position);
    return Touch::Wrong;
}

void CardTable::PlayCard(int position) {
    const int value = slots_[position].value;
    int tower = -1;
    for (int row = 0; row < kGridRows && tower < 0; ++row) {
        auto cell = std::find(grid_[row].begin(), grid_[row].end(), static_cast<int8_t>(value));
        if (cell == grid_[row].end()) continue;
        *cell = kEmpty;
        // Row 0 holds only the peaks, at columns 0, 3 and 6, so column / 3 gives tower 0, 1 or 2.
        if (row == 0) tower = static_cast<int>(cell - grid_[row].begin()) / kTowerColumns;
        break;
    }
    slots_[position].visible = false;
    view_.Play(position);
    if (events_) events_->CardHidden(position);

    ++currentRun_;
    bestRun_ = std::max(bestRun_, currentRun_);
    if (static_cast<uint32_t>(currentRun_) > recordRun_) {
        recordRun_ = static_cast<uint32_t>(currentRun_);
        if (events_) events_->RecordRunRaised(currentRun_);
    }
    uint32_t points = RunPoints(currentRun_);
    if (tower >= 0) {
        towerBonus_ += kTowerBonusStep;
        // A tower's bonus replaces the run points. The first peak scores 5000, the second 10000,
        // and the third 15000, which sets cleared_ because 15000 + 5000 exceeds 15000.
        points = towerBonus_;
        const int towerSound = static_cast<int>(towerBonus_ / kTowerBonusStep);
        if (towerBonus_ + kTowerBonusStep > kAllTowersBonus) cleared_ = true;
        if (tower == kTicketTower && events_) events_->GoldenTicketTry();
        const int starsSound = 1 + static_cast<int>(random_.Next(kStarsSounds));
        if (events_) events_->TowerCompleted(tower, towerSound >= 1 && towerSound <= kTowers ? towerSound : 1, starsSound);
    }
    score_ += points;
    if (events_) events_->PointsScored(position, points);

    // The played card becomes the face of the current waste slot, matching the value view_.Play
    // has just set.
    slots_[wasteIndex_].value = value;
    if (events_) events_->WasteCardShown(wasteIndex_, value);
    ApplyFaceUpRule();
}

bool CardTable::TurnCard() {
    if (!CanTurn()) return false;
    // Each card playable before the turn costs its own penalty, drawn anew for each card.
    for (const int position : PlayableCards()) PenaliseScore(StockTurnPenalty(level_, random_), position);
    // The run is tested here, before it is reset below, so a run of 6 or more still earns the
    // cheer.
    if (events_) events_->StockTurnStarted(currentRun_ >= kVeryStrongRun);
    slots_[wasteIndex_].visible = false;
    if (events_) events_->CardHidden(wasteIndex_);
    currentRun_ = 0;
    ++wasteIndex_;
    slots_[wasteIndex_].visible = true;
    view_.SetWasteValue(slots_[wasteIndex_].value);
    if (events_) events_->WasteCardShown(wasteIndex_, slots_[wasteIndex_].value);
    ApplyFaceUpRule();
    return true;
}

void CardTable::PenaliseScore(uint32_t points, int card) {
    if (points == 0 || score_ == 0) return;
    // The deduction is clamped to the score. A penalty of 175 against a score of 120 takes 120 and
    // leaves 0. No event fires when nothing is taken.
    const uint32_t deduction = std::min(points, score_);
    score_ -= deduction;
    if (events_) events_->ScorePenalised(deduction, score_, card);
}

void CardTable::ApplyFaceUpRule() {
    // Only positions 0..17 can be face down, and the loop stops early once none are left.
    for (int position = 0; position < kFaceDownPositions && faceDownCards_ > 0; ++position) {
        Slot& slot = slots_[position];
        if (!slot.faceDown || PositionCovered(position)) continue;
        slot.faceDown = false;
        --faceDownCards_;
        if (events_) events_->CardTurnedFaceUp(position);
    }
}

}  // namespace wyndale

// The clearing levels against a memoised search of every state of short-stock deals: the best level
// is the earliest clearing, and a node leads to the best clearing exactly when some way of playing
// on from it clears by then.
#include "KitRandom.h"
#include "decks/ClearingLevels.h"
#include "decks/DeckGrader.h"
#include "decks/TableauGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>

namespace wyndale::mediakit {
namespace {

constexpr int kTurns = 5;

// Every state a short-stock deal can reach, and the earliest level each can clear on, worked out
// card by card from the layout's covering rule.
class StateSearch {
public:
    explicit StateSearch(const Deal& deal) : deal_(deal) { Reach(kFullTableau, 0, WasteRank(0)); }

    struct State {
        TableauMask cards;
        int level;
        int wasteRank;
    };

    const std::vector<State>& Reachable() const { return reachable_; }
    // The earliest level a clearing from the state can come on, or INT_MAX.
    int EarliestClearing(const State& state) { return Earliest(state.cards, state.level, state.wasteRank); }

private:
    static uint64_t Key(TableauMask cards, int level, int wasteRank) {
        return cards | (static_cast<uint64_t>(level) << 32) | (static_cast<uint64_t>(wasteRank) << 40);
    }
    int WasteRank(int level) const { return deal_[kFirstWastePosition + level] % kRanks; }
    TableauMask Plays(TableauMask cards, int wasteRank) const {
        TableauMask plays = 0;
        for (int p = 0; p < kTableauCards; ++p) {
            const bool open = (cards >> p & 1) != 0 && (TableauLayout::Get().CoveringCards(p) & cards) == 0;
            if (open && TableauLayout::AreAdjacent(wasteRank, deal_[p])) plays |= TableauMask{1} << p;
        }
        return plays;
    }

    void Reach(TableauMask cards, int level, int wasteRank) {
        if (!seen_.insert(Key(cards, level, wasteRank)).second) return;
        reachable_.push_back(State{cards, level, wasteRank});
        for (TableauMask plays = Plays(cards, wasteRank); plays != 0; plays &= plays - 1) {
            const int p = std::countr_zero(plays);
            Reach(cards & ~(TableauMask{1} << p), level, deal_[p] % kRanks);
        }
        if (level < kTurns) Reach(cards, level + 1, WasteRank(level + 1));
    }

    int Earliest(TableauMask cards, int level, int wasteRank) {
        if (cards == 0) return level;
        const uint64_t key = Key(cards, level, wasteRank);
        if (const auto found = earliest_.find(key); found != earliest_.end()) return found->second;
        int earliest = INT_MAX;
        for (TableauMask plays = Plays(cards, wasteRank); plays != 0; plays &= plays - 1) {
            const int p = std::countr_zero(plays);
            earliest = std::min(earliest, Earliest(cards & ~(TableauMask{1} << p), level, deal_[p] % kRanks));
        }
        if (level < kTurns) earliest = std::min(earliest, Earliest(cards, level + 1, WasteRank(level + 1)));
        earliest_[key] = earliest;
        return earliest;
    }

    Deal deal_;
    std::unordered_set<uint64_t> seen_;
    std::vector<State> reachable_;
    std::unordered_map<uint64_t, int> earliest_;
};

TEST(ClearingLevelsTest, BestLevelAndLeadingNodesMatchASearchOfEveryState) {
    const TableauGraph& graph = TableauGraph::Get();
    std::unordered_map<TableauMask, TableauGraph::Id> idOf;
    for (size_t index = 0; index < graph.Size(); ++index) {
        const auto id = static_cast<TableauGraph::Id>(index);
        idOf[graph.Cards(id)] = id;
    }

    KitRandom random(5, "clearing levels");
    ClearingLevels levels(kTurns);  // one for every deal: a deal's answers must not leak into the next
    constexpr int kClearable = 6;  // deals of each kind checked
    constexpr int kUnclearable = 2;
    int clearable = 0;
    int unclearable = 0;
    for (int tries = 0; tries < 3000 && (clearable < kClearable || unclearable < kUnclearable); ++tries) {
        const Deal deal = DeckGrader::RandomDeal(random);
        const int best = levels.Sweep(deal);
        const bool canClear = best != ClearingLevels::kNone;
        int& count = canClear ? clearable : unclearable;
        if (count >= (canClear ? kClearable : kUnclearable)) continue;
        ++count;
        SCOPED_TRACE(testing::Message() << "deal " << tries << ", best level " << best);
        StateSearch search(deal);
        const int earliest = search.EarliestClearing({kFullTableau, 0, deal[kFirstWastePosition] % kRanks});
        ASSERT_EQ(best, earliest == INT_MAX ? ClearingLevels::kNone : earliest);
        int leading = 0;
        for (const StateSearch::State& state : search.Reachable()) {
            const bool clearsByBest = canClear && search.EarliestClearing(state) <= best;
            ASSERT_EQ(levels.LeadsToBest(idOf.at(state.cards), state.wasteRank, state.level), clearsByBest)
                << "cards " << std::hex << state.cards << std::dec << ", level " << state.level << ", waste rank "
                << state.wasteRank;
            leading += clearsByBest ? 1 : 0;
        }
        EXPECT_EQ(leading > 0, canClear);
    }
    EXPECT_EQ(clearable, kClearable);
    EXPECT_EQ(unclearable, kUnclearable);
}

}  // namespace
}  // namespace wyndale::mediakit

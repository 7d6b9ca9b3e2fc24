// The tableau graph against the covering rule: it holds every card set the rule allows, counted
// here on their own, each with the right open cards and plays, numbered so that plays lead forward,
// and with parents that are exactly the tableaus playing into each one.
#include "decks/TableauGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <set>

namespace wyndale::mediakit {
namespace {

TableauMask Bit(int position) { return TableauMask{1} << position; }

// The card sets in which no card lies on a card already gone, counted by deciding the cards bottom
// row first: a card may be gone only when every card on top of it is.
int CountCardSetsTheRuleAllows() {
    std::array<int, kTableauCards> bottomFirst{};
    for (int position = 0; position < kTableauCards; ++position) bottomFirst[position] = kTableauCards - 1 - position;
    int count = 0;
    std::function<void(int, TableauMask)> decide = [&](int index, TableauMask gone) {
        if (index == kTableauCards) {
            ++count;
            return;
        }
        const int position = bottomFirst[index];
        decide(index + 1, gone);
        const TableauMask covering = TableauLayout::Get().CoveringCards(position);
        if ((covering & ~gone) == 0) decide(index + 1, gone | Bit(position));
    };
    decide(0, 0);
    return count;
}

TEST(TableauGraphTest, HoldsEveryTableauTheCoveringRuleAllowsOnce) {
    const TableauGraph& graph = TableauGraph::Get();
    std::set<TableauMask> seen;
    for (size_t id = 0; id < graph.Size(); ++id) {
        const TableauMask cards = graph.Cards(static_cast<TableauGraph::Id>(id));
        EXPECT_TRUE(seen.insert(cards).second) << "tableau " << id << " twice";
        for (int position = 0; position < kTableauCards; ++position) {
            if ((cards & Bit(position)) != 0) continue;
            EXPECT_EQ(cards & TableauLayout::Get().CoveringCards(position), 0u) << "a card lies on a played one in " << id;
        }
    }
    EXPECT_EQ(static_cast<int>(graph.Size()), CountCardSetsTheRuleAllows());
}

TEST(TableauGraphTest, PlaysLeadForwardToTheTableauLessTheCard) {
    const TableauGraph& graph = TableauGraph::Get();
    EXPECT_EQ(graph.Cards(TableauGraph::kDealtTableau), kFullTableau);
    EXPECT_EQ(graph.Cards(graph.Empty()), 0u);
    EXPECT_EQ(graph.Empty(), graph.Size() - 1);
    for (size_t index = 0; index < graph.Size(); ++index) {
        const auto id = static_cast<TableauGraph::Id>(index);
        const TableauMask cards = graph.Cards(id);
        for (int position = 0; position < kTableauCards; ++position) {
            const bool onTop = (cards & Bit(position)) != 0 && (TableauLayout::Get().CoveringCards(position) & cards) == 0;
            ASSERT_EQ((graph.Open(id) & Bit(position)) != 0, onTop) << "tableau " << id << ", position " << position;
            if (!onTop) continue;
            const TableauGraph::Id after = graph.After(id, position);
            ASSERT_GT(after, id);
            ASSERT_EQ(graph.Cards(after), cards & ~Bit(position));
            const auto parents = graph.ParentsOf(after);
            ASSERT_TRUE(std::find(parents.begin(), parents.end(), id) != parents.end());
        }
    }
}

TEST(TableauGraphTest, ParentsAreTheTableausOnePlayBefore) {
    const TableauGraph& graph = TableauGraph::Get();
    EXPECT_TRUE(graph.ParentsOf(TableauGraph::kDealtTableau).empty());
    size_t parentLinks = 0;
    size_t plays = 0;
    for (size_t index = 0; index < graph.Size(); ++index) {
        const auto id = static_cast<TableauGraph::Id>(index);
        plays += static_cast<size_t>(std::popcount(graph.Open(id)));
        for (const TableauGraph::Id parent : graph.ParentsOf(id)) {
            ++parentLinks;
            const TableauMask played = graph.Cards(parent) & ~graph.Cards(id);
            ASSERT_EQ(std::popcount(played), 1) << "tableau " << id << ", parent " << parent;
            ASSERT_EQ(graph.Cards(id) & ~graph.Cards(parent), 0u);
            ASSERT_NE(graph.Open(parent) & played, 0u);
        }
    }
    EXPECT_EQ(parentLinks, plays);  // each play is some tableau's parent link, once
}

}  // namespace
}  // namespace wyndale::mediakit

// The tableaus are numbered in the order a breadth-first walk of plays from the full tableau
// reaches them, each play tried lowest position first.
#include "decks/TableauGraph.h"

#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace wyndale::mediakit {

namespace {

// A position is open when none of the cards the layout lists as covering it are still in the set.
TableauMask OpenCards(TableauMask cards) {
    TableauMask open = 0;
    for (TableauMask rest = cards; rest != 0; rest &= rest - 1) {
        const int position = std::countr_zero(rest);
        if ((TableauLayout::Get().CoveringCards(position) & cards) == 0) open |= TableauMask{1} << position;
    }
    return open;
}

}  // namespace

const TableauGraph& TableauGraph::Get() {
    // The graph is a function-local static, so it is built on the first call, and the language
    // runs that initialization once even when several threads reach it together.
    static const TableauGraph graph;
    return graph;
}

TableauGraph::TableauGraph() {
    std::unordered_map<TableauMask, Id> numbers;
    // The first time a card set is seen, this gives it the next number and appends it to
    // tableaus_. The loop below walks tableaus_ while it grows, which makes the walk
    // breadth-first.
    auto numberOf = [&](TableauMask cards) {
        const auto [found, added] = numbers.try_emplace(cards, static_cast<Id>(tableaus_.size()));
        if (added) {
            if (tableaus_.size() > std::numeric_limits<Id>::max()) {
                throw std::length_error("more tableaus than a tableau number holds");
            }
            tableaus_.push_back(Tableau{cards, OpenCards(cards), 0});
        }
        return found->second;
    };
    numberOf(kFullTableau);
    for (size_t index = 0; index < tableaus_.size(); ++index) {
        tableaus_[index].firstPlay = static_cast<uint32_t>(plays_.size());
        // Plays are pushed in order of open position, which lets After find one by counting the
        // open cards below it.
        for (TableauMask open = tableaus_[index].open; open != 0; open &= open - 1) {
            const TableauMask after = tableaus_[index].cards & ~(TableauMask{1} << std::countr_zero(open));
            plays_.push_back(numberOf(after));
        }
    }
    // Here at throws if the empty set was never reached.
    empty_ = numbers.at(0);
    ListParents();
}

void TableauGraph::ListParents() {
    // This is a counting sort: count[after + 1] counts each tableau's parents, and the running sum
    // turns the counts into start offsets plus one end entry. Parent counts 0, 1 and 2 for
    // tableaus 0..2 give 0, 0, 1, 3.
    std::vector<uint32_t> count(tableaus_.size() + 1, 0);
    for (const Id after : plays_) ++count[after + 1];
    for (size_t index = 1; index < count.size(); ++index) count[index] += count[index - 1];
    // The offsets are saved before count is advanced below as a fill cursor. Parents are visited
    // in increasing number, so each list comes out sorted.
    firstParent_ = count;
    parents_.resize(plays_.size());
    for (size_t index = 0; index < tableaus_.size(); ++index) {
        const auto parent = static_cast<Id>(index);
        const Id* after = PlaysFrom(parent);
        for (int plays = std::popcount(tableaus_[index].open); plays > 0; --plays, ++after) {
            parents_[count[*after]++] = parent;
        }
    }
}

}  // namespace wyndale::mediakit

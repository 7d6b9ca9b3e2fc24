// The tableaus are numbered in the order a breadth-first walk of plays from the full tableau
// reaches them, each play tried lowest position first.
#include "decks/TableauGraph.h"

#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace wyndale::mediakit {

namespace {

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
    static const TableauGraph graph;
    return graph;
}

TableauGraph::TableauGraph() {
    std::unordered_map<TableauMask, Id> numbers;
    auto numberOf = [&](TableauMask cards) {
        const auto [found, added] = numbers.try_emplace(cards, static_cast<Id>(tableaus_.size()));
        if (added) {
            if (tableaus_.size() > std::numeric_limits<Id>::max()) throw std::length_error("too many tableaus");
            tableaus_.push_back(Tableau{cards, OpenCards(cards), 0});
        }
        return found->second;
    };
    numberOf(kFullTableau);
    for (size_t index = 0; index < tableaus_.size(); ++index) {
        tableaus_[index].firstPlay = static_cast<uint32_t>(plays_.size());
        for (TableauMask open = tableaus_[index].open; open != 0; open &= open - 1) {
            const TableauMask after = tableaus_[index].cards & ~(TableauMask{1} << std::countr_zero(open));
            plays_.push_back(numberOf(after));
        }
    }
    empty_ = numbers.at(0);
}

}  // namespace wyndale::mediakit

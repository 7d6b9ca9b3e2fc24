// Every tableau the covering rule allows, numbered once for all deals. A card can only be gone
// when every card lying on it is gone, which leaves 22,932 of the 2^28 sets of tableau cards; each
// is kept with its open cards and, for each of them, the tableau its play leaves. They are numbered
// in order of cards played: the dealt tableau first, the empty one last, and every play leads to a
// higher number. The solver walks these numbers instead of hashing card sets. Built on first use;
// read-only after, so any number of solvers share it.
#pragma once

#include "game/cards/TableauLayout.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace wyndale::mediakit {

class TableauGraph {
public:
    using Id = uint16_t;                    // a tableau's number
    static constexpr Id kDealtTableau = 0;  // the full tableau, before any play

    static const TableauGraph& Get();

    size_t Size() const { return tableaus_.size(); }
    Id Empty() const { return empty_; }  // the cleared tableau
    TableauMask Cards(Id tableau) const { return tableaus_[tableau].cards; }
    TableauMask Open(Id tableau) const { return tableaus_[tableau].open; }  // cards no other lies on
    // The tableau left by playing one of its open cards.
    Id After(Id tableau, int openPosition) const;
    // The tableaus left by playing each of its open cards, lowest position first.
    const Id* PlaysFrom(Id tableau) const { return plays_.data() + tableaus_[tableau].firstPlay; }
    // The tableaus that one play turns into this one, lowest number first.
    std::span<const Id> ParentsOf(Id tableau) const {
        return {parents_.data() + firstParent_[tableau], parents_.data() + firstParent_[tableau + 1]};
    }

private:
    TableauGraph();
    void ListParents();

    struct Tableau {
        TableauMask cards = 0;     // the cards still on the table
        TableauMask open = 0;      // those of them no other card lies on
        uint32_t firstPlay = 0;    // index in plays_ of the tableau left by its lowest open card
    };

    std::vector<Tableau> tableaus_;      // by number
    std::vector<Id> plays_;              // per tableau, the tableau left by each open card, lowest first
    std::vector<uint32_t> firstParent_;  // per tableau, index in parents_ of its first parent, and one
                                         // more entry that ends the last list
    std::vector<Id> parents_;            // per tableau, the tableaus with a play into it
    Id empty_ = 0;                       // number of the cleared tableau
};

inline TableauGraph::Id TableauGraph::After(Id tableau, int openPosition) const {
    const Tableau& from = tableaus_[tableau];
    const TableauMask lower = from.open & ((TableauMask{1} << openPosition) - 1);
    return plays_[from.firstPlay + static_cast<uint32_t>(std::popcount(lower))];
}

}  // namespace wyndale::mediakit

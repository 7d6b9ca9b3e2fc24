// The solver's record of the tableaus reached in one deal: for each tableau, the waste ranks it
// has been reached with. Open addressing with 8-byte slots, so that a deal's
// hundred thousand or so tableaus stay close together in memory; emptied for the next deal by a
// generation count kept beside the rank bits.
#pragma once

#include "decks/TableauLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wyndale::mediakit {

class TableauTable {
public:
    struct Entry {
        TableauMask mask = 0;       // the tableau
        uint32_t ranks = 0;         // bit r: reached with waste rank r; the generation above them
    };

    static constexpr uint32_t kRankBits = (1u << kRanks) - 1;  // the rank part of Entry::ranks

    TableauTable();

    // Forgets every tableau.
    void Clear();
    // The tableau's entry; a new one with no ranks when it was not there, with added set. The
    // reference is valid until the next call.
    Entry& FindOrAdd(TableauMask mask, bool& added);
    size_t Size() const { return size_; }  // tableaus held

private:
    static constexpr uint32_t kLastGeneration = (1u << (32 - kRanks)) - 1;

    void Grow();
    size_t Home(TableauMask mask) const;

    std::vector<Entry> slots_;  // a power of two of them, at most half used
    size_t size_ = 0;           // tableaus held
    uint32_t generation_ = 1;   // slots of other generations are free
};

}  // namespace wyndale::mediakit

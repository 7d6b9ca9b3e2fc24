// The solver's index of the tableaus reached in one deal: from a tableau's bit mask to its number
// in the solver's list of tableaus. Open addressing with 8-byte slots, so that a deal's hundred
// thousand or so tableaus stay close together in memory; emptied for the next deal by a generation
// count kept beside the numbers.
#pragma once

#include "game/cards/TableauLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wyndale::mediakit {

class TableauTable {
public:
    static constexpr uint32_t kMostTableaus = 1u << 24;  // numbers must stay below this

    TableauTable();

    // Forgets every tableau.
    void Clear();
    // The tableau's number; when it was not there, stores the given number, sets added and
    // returns it.
    uint32_t FindOrAdd(TableauMask mask, uint32_t number, bool& added);
    size_t Size() const { return size_; }  // tableaus held

private:
    static constexpr uint32_t kNumberBits = kMostTableaus - 1;  // low bits of a slot's tag
    static constexpr int kGenerationShift = 24;                 // the generation above them
    static constexpr uint32_t kLastGeneration = 0xFF;

    struct Slot {
        TableauMask mask = 0;  // the tableau
        uint32_t tag = 0;      // generation and number; a generation other than the table's is free
    };

    void Grow();
    size_t Home(TableauMask mask) const;

    std::vector<Slot> slots_;   // a power of two of them, at most half used
    int homeShift_;             // a mask's home slot is the top bits of its hash
    size_t size_ = 0;           // tableaus held
    uint32_t generation_ = 1;   // generation of the slots in use
};

}  // namespace wyndale::mediakit

// The first solver's index of the tableaus reached in one deal: from a tableau's bit mask to its
// number in the solver's list of tableaus. Open addressing with 8-byte slots, so that a deal's
// tableaus (up to some 23,000) stay close together in memory; emptied for the next deal by a
// generation count kept beside the numbers.
#pragma once

#include "game/cards/TableauLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wyndale::mediakit::test {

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
    static constexpr uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;  // 2^64 over the golden ratio

    struct Slot {
        TableauMask mask = 0;  // the tableau
        uint32_t tag = 0;      // generation and number; a generation other than the table's is free
    };

    void Grow();
    size_t Home(TableauMask mask) const;

    std::vector<Slot> slots_;   // a power of two of them, at most half used
    size_t wrap_;               // their count less one, for wrapping a probe
    int homeShift_;             // a mask's home slot is the top bits of its hash
    size_t size_ = 0;           // tableaus held
    uint32_t generation_ = 1;   // generation of the slots in use
};

// Linear probing from a multiplicative hash; inline, as every play the solver makes looks its
// tableau up.
inline size_t TableauTable::Home(TableauMask mask) const {
    return static_cast<size_t>((uint64_t{mask} * kHashMultiplier) >> homeShift_);
}

inline uint32_t TableauTable::FindOrAdd(TableauMask mask, uint32_t number, bool& added) {
    if (size_ * 2 >= wrap_) Grow();  // keeps at most half the slots used
    for (size_t index = Home(mask);; index = (index + 1) & wrap_) {
        Slot& slot = slots_[index];
        const bool used = (slot.tag >> kGenerationShift) == generation_;
        if (used && slot.mask == mask) {
            added = false;
            return slot.tag & kNumberBits;
        }
        if (!used) {
            slot = Slot{mask, (generation_ << kGenerationShift) | (number & kNumberBits)};
            ++size_;
            added = true;
            return number & kNumberBits;
        }
    }
}

}  // namespace wyndale::mediakit::test

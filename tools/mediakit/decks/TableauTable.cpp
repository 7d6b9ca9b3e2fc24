// Linear probing from a multiplicative hash.
#include "decks/TableauTable.h"

#include <algorithm>
#include <bit>

namespace wyndale::mediakit {

namespace {

constexpr size_t kInitialSlots = size_t{1} << 14;  // grows to fit the largest deal seen
constexpr uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;  // 2^64 over the golden ratio

}  // namespace

TableauTable::TableauTable() : slots_(kInitialSlots), homeShift_(64 - std::countr_zero(kInitialSlots)) {}

void TableauTable::Clear() {
    size_ = 0;
    // Bumping the generation makes every slot read as free without touching memory. Past the last
    // generation the eight bits above the number would overflow, so the slots are zeroed and
    // counting restarts at 1, and generation 0 then never marks a slot as used.
    if (++generation_ <= kLastGeneration) return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    generation_ = 1;
}

size_t TableauTable::Home(TableauMask mask) const {
    // With 16384 slots homeShift_ is 50, so the top 14 bits of the product pick the home slot.
    return static_cast<size_t>((uint64_t{mask} * kHashMultiplier) >> homeShift_);
}

uint32_t TableauTable::FindOrAdd(TableauMask mask, uint32_t number, bool& added) {
    // Keeping at most half the slots used leaves a free slot, so the probe below always ends. With
    // 16384 slots, adding the 8193rd tableau triggers growth.
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    const size_t wrap = slots_.size() - 1;
    for (size_t index = Home(mask);; index = (index + 1) & wrap) {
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

void TableauTable::Grow() {
    // Only the current generation's slots are reinserted, under generation 1, into twice as many
    // slots, and stale ones are dropped. They fill at most a quarter of the new table, so the
    // reinsertion never grows it again.
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    homeShift_ = 64 - std::countr_zero(slots_.size());
    const uint32_t current = generation_;
    generation_ = 1;
    size_ = 0;
    bool added = false;
    for (const Slot& slot : old) {
        if ((slot.tag >> kGenerationShift) == current) FindOrAdd(slot.mask, slot.tag & kNumberBits, added);
    }
}

}  // namespace wyndale::mediakit

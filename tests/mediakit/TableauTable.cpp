// Growing and clearing the table; the look-up is inline in the header.
#include "TableauTable.h"

#include <algorithm>
#include <bit>

namespace wyndale::mediakit::test {

namespace {

constexpr size_t kInitialSlots = size_t{1} << 14;  // grows to fit the largest deal seen

}  // namespace

TableauTable::TableauTable()
    : slots_(kInitialSlots), wrap_(kInitialSlots - 1), homeShift_(64 - std::countr_zero(kInitialSlots)) {}

void TableauTable::Clear() {
    size_ = 0;
    if (++generation_ <= kLastGeneration) return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    generation_ = 1;
}

void TableauTable::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    wrap_ = slots_.size() - 1;
    homeShift_ = 64 - std::countr_zero(slots_.size());
    const uint32_t current = generation_;
    generation_ = 1;
    size_ = 0;
    bool added = false;
    for (const Slot& slot : old) {
        if ((slot.tag >> kGenerationShift) == current) FindOrAdd(slot.mask, slot.tag & kNumberBits, added);
    }
}

}  // namespace wyndale::mediakit::test

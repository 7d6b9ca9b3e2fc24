// Linear probing from a multiplicative hash.
#include "decks/TableauTable.h"

#include <algorithm>

namespace wyndale::mediakit {

namespace {

constexpr size_t kInitialSlots = size_t{1} << 14;  // grows to fit the largest deal seen
constexpr uint32_t kHashMultiplier = 0x9E3779B1u;  // Knuth's golden-ratio multiplier

}  // namespace

TableauTable::TableauTable() : slots_(kInitialSlots) {}

void TableauTable::Clear() {
    size_ = 0;
    if (++generation_ <= kLastGeneration) return;
    std::fill(slots_.begin(), slots_.end(), Entry{});
    generation_ = 1;
}

size_t TableauTable::Home(TableauMask mask) const {
    const uint32_t mixed = (mask ^ (mask >> 15)) * kHashMultiplier;
    return static_cast<size_t>(mixed) & (slots_.size() - 1);
}

TableauTable::Entry& TableauTable::FindOrAdd(TableauMask mask, bool& added) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    const size_t wrap = slots_.size() - 1;
    for (size_t index = Home(mask);; index = (index + 1) & wrap) {
        Entry& entry = slots_[index];
        const bool used = (entry.ranks >> kRanks) == generation_;
        if (used && entry.mask == mask) {
            added = false;
            return entry;
        }
        if (!used) {
            entry = Entry{mask, generation_ << kRanks};
            ++size_;
            added = true;
            return entry;
        }
    }
}

void TableauTable::Grow() {
    std::vector<Entry> old(slots_.size() * 2);
    old.swap(slots_);
    const uint32_t current = generation_;
    generation_ = 1;
    size_ = 0;
    bool added = false;
    for (const Entry& entry : old) {
        if ((entry.ranks >> kRanks) != current) continue;
        FindOrAdd(entry.mask, added).ranks = (generation_ << kRanks) | (entry.ranks & kRankBits);
    }
}

}  // namespace wyndale::mediakit

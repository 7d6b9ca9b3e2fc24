// The engine's per-frame list: a fixed table of 512 slots holding at most 511 entries, in order,
// without duplicates. Adding never allocates. The positions kFirst (513) and kLast (514) mean the
// first and the last entry.
//
// A walk visits the entries in order and lets the visitor add or remove entries, its own included:
// the walk then goes on with the entry that followed and visits no entry twice. Belongs to one
// thread.
#pragma once

#include <array>
#include <cstddef>

namespace tavn {

template <typename Entry>
class FixedTable {
public:
    static constexpr int kSlots = 512;           // slots of the table
    static constexpr int kMaxEntries = kSlots - 1;  // entries it holds at most
    static constexpr int kFirst = 513;           // position of the first entry
    static constexpr int kLast = 514;            // position of the last entry
    static constexpr int kNotFound = -1;         // IndexOf's answer for an absent entry

    // Where a walk stands: the visitor asks it whether its entry has just left the table.
    class Walk {
    public:
        bool EntryRemoved() const { return removed_; }

    private:
        friend class FixedTable;
        int next_ = 0;            // index of the entry visited next
        bool removed_ = false;    // the entry being visited was removed
        Walk* outer_ = nullptr;   // the walk this one runs inside
    };

    FixedTable() = default;
    FixedTable(const FixedTable&) = delete;
    FixedTable& operator=(const FixedTable&) = delete;

    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    bool Contains(const Entry& entry) const { return IndexOf(entry) != kNotFound; }

    int IndexOf(const Entry& entry) const {
        for (int i = 0; i < count_; ++i) {
            if (slots_[static_cast<size_t>(i)] == entry) return i;
        }
        return kNotFound;
    }

    // The entry at the position (kFirst, kLast or an index); a default entry outside the table.
    Entry At(int position) const {
        const int index = Resolve(position);
        return index == kNotFound ? Entry{} : slots_[static_cast<size_t>(index)];
    }

    // Inserts the entry at the position (kFirst, kLast, or an index up to the count); false when
    // it is already present, the table is full or the position is outside it.
    bool Add(const Entry& entry, int position = kLast) {
        if (count_ >= kMaxEntries || Contains(entry)) return false;
        const int index = position == kFirst ? 0 : position == kLast ? count_ : position;
        if (index < 0 || index > count_) return false;
        for (int i = count_; i > index; --i) slots_[static_cast<size_t>(i)] = slots_[static_cast<size_t>(i - 1)];
        slots_[static_cast<size_t>(index)] = entry;
        ++count_;
        for (Walk* walk = walks_; walk != nullptr; walk = walk->outer_) {
            if (index < walk->next_) ++walk->next_;
        }
        return true;
    }

    // Removes the entry and closes the gap; false when it was not present.
    bool Remove(const Entry& entry) { return RemoveAt(IndexOf(entry)); }

    // Removes the entry at the position (kFirst, kLast or an index); false outside the table.
    bool RemoveAt(int position) {
        const int index = Resolve(position);
        if (index == kNotFound) return false;
        for (int i = index; i + 1 < count_; ++i) slots_[static_cast<size_t>(i)] = slots_[static_cast<size_t>(i + 1)];
        --count_;
        slots_[static_cast<size_t>(count_)] = Entry{};
        for (Walk* walk = walks_; walk != nullptr; walk = walk->outer_) {
            if (index >= walk->next_) continue;
            if (index == walk->next_ - 1) walk->removed_ = true;
            --walk->next_;
        }
        return true;
    }

    void Clear() {
        while (count_ > 0) RemoveAt(kLast);
    }

    // Calls visit(entry, walk) for each entry in order; see the module comment.
    template <typename Visit>
    void ForEach(Visit&& visit) {
        Walk walk;
        walk.outer_ = walks_;
        walks_ = &walk;
        while (walk.next_ < count_) {
            const Entry entry = slots_[static_cast<size_t>(walk.next_++)];
            walk.removed_ = false;
            visit(entry, static_cast<const Walk&>(walk));
        }
        walks_ = walk.outer_;
    }

private:
    int Resolve(int position) const {
        if (count_ == 0) return kNotFound;
        if (position == kFirst) return 0;
        if (position == kLast) return count_ - 1;
        return position >= 0 && position < count_ ? position : kNotFound;
    }

    std::array<Entry, kSlots> slots_{};  // the entries, in order, then empty slots
    int count_ = 0;                      // entries held
    Walk* walks_ = nullptr;              // the walks under way, innermost first
};

}  // namespace tavn

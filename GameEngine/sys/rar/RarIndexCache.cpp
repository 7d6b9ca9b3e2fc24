/*
 * Keeps a process-wide, mutex-guarded list of archive indexes in order of last use. Find moves a
 * hit to the front, and Remember puts a new index there, dropping the last one once the list
 * passes its capacity. Indexes are shared pointers, so a caller keeps its index after the cache
 * drops it.
 */
#include "sys/rar/RarIndexCache.h"

#include "sys/rar/RarResult.h"

#include <algorithm>

namespace tavn::sys::rar {

RarIndexCache& RarIndexCache::Instance() {
    static RarIndexCache cache;
    return cache;
}

std::shared_ptr<const RarIndex> RarIndexCache::Find(const RarFileIdentity& identity) {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.identity == identity; });
    if (found == entries_.end()) return nullptr;
    // Moving the hit to the front leaves the least recently used index at the back, which is the
    // one pop_back drops.
    Entry entry = std::move(*found);
    entries_.erase(found);
    entries_.push_front(std::move(entry));
    return entries_.front().index;
}

void RarIndexCache::Remember(const RarFileIdentity& identity, std::shared_ptr<const RarIndex> index) {
    // Only what the file itself says is remembered: never a walk cut off early or a failed read.
    if (!index || !index->endResult) return;
    const int endResult = *index->endResult;
    if (endResult != kRarEndArchive && endResult != kRarCutShort && endResult != kRarBadData) return;
    DamageListener listener;
    {
        std::lock_guard lock(mutex_);
        // Drops any index for the same path whatever its state, so a changed file holds a single
        // slot.
        std::erase_if(entries_, [&](const Entry& entry) { return entry.identity.path == identity.path; });
        entries_.push_front(Entry{identity, std::move(index)});
        if (entries_.size() > kCapacity) entries_.pop_back();
        ++walks_;
        // Copied under the lock, so a concurrent SetDamageListener cannot swap it out during the
        // call.
        if (endResult != kRarEndArchive) listener = listener_;
    }
    if (listener) listener(identity.path, endResult);  // outside the lock: it may report at length
}

void RarIndexCache::SetDamageListener(DamageListener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

uint64_t RarIndexCache::Walks() const {
    std::lock_guard lock(mutex_);
    return walks_;
}

void RarIndexCache::Forget() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace tavn::sys::rar

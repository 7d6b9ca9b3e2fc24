/*
 * Keeps a process-wide, mutex-guarded list of derived keys, most recently used first and capped at
 * kCapacity. Keys moves a hit to the front. On a miss it derives the keys, counts the derivation,
 * and pushes them to the front; when that goes over capacity it wipes and drops the back entry.
 */
#include "sys/rar/RarKeyCache.h"

#include <algorithm>

namespace tavn::sys::rar {

RarKeyCache& RarKeyCache::Instance() {
    static RarKeyCache cache;
    return cache;
}

RarKeyCache::~RarKeyCache() { Forget(); }

RarKeys RarKeyCache::Keys(std::string_view password, const Salt& salt, uint8_t log2Count) {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.log2Count == log2Count && entry.salt == salt && entry.password == password;
    });
    if (found != entries_.end()) {
        Entry entry = std::move(*found);
        entries_.erase(found);
        entries_.push_front(std::move(entry));
        // RarKeys is returned by value, so the caller's copy stays valid after an eviction or
        // Forget.
        return entries_.front().keys;
    }
    // Derived under the lock: a second thread asking for the same keys waits instead of repeating it.
    Entry entry{std::string(password), salt, log2Count, DeriveKeys(password, salt, log2Count)};
    ++derivations_;
    entries_.push_front(std::move(entry));
    // With kCapacity 8, the ninth distinct triple evicts the least recently used one after its
    // password and keys are overwritten.
    if (entries_.size() > kCapacity) {
        Wipe(entries_.back());
        entries_.pop_back();
    }
    return entries_.front().keys;
}

uint64_t RarKeyCache::Derivations() const {
    std::lock_guard lock(mutex_);
    return derivations_;
}

void RarKeyCache::Forget() {
    std::lock_guard lock(mutex_);
    for (Entry& entry : entries_) Wipe(entry);
    entries_.clear();
}

void RarKeyCache::Wipe(Entry& entry) {
    WipeBytes(std::span(reinterpret_cast<uint8_t*>(entry.password.data()), entry.password.size()));
    WipeBytes(entry.keys.key);
    WipeBytes(entry.keys.hashKey);
    WipeBytes(entry.keys.check);
}

}  // namespace tavn::sys::rar

// Remembers the keys derived for the last few (password, salt, round count) triples, process-wide,
// so that every member of one archive costs one key derivation between them. Safe from any thread.
#pragma once

#include "sys/rar/RarCrypto.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace tavn::sys::rar {

class RarKeyCache {
public:
    static constexpr size_t kCapacity = 8;  // triples remembered; the oldest is forgotten first

    static RarKeyCache& Instance();  // the process's cache

    RarKeyCache() = default;
    ~RarKeyCache();
    RarKeyCache(const RarKeyCache&) = delete;
    RarKeyCache& operator=(const RarKeyCache&) = delete;

    // The keys for the triple, derived now only when they are not remembered.
    RarKeys Keys(std::string_view password, const Salt& salt, uint8_t log2Count);

    uint64_t Derivations() const;  // key derivations made since the process started
    void Forget();                 // forgets (and wipes) every remembered key

private:
    struct Entry {
        std::string password;  // the password as given
        Salt salt{};           // the archive's salt
        uint8_t log2Count = 0; // rounds as a power of two
        RarKeys keys;          // what they give
    };
    static void Wipe(Entry& entry);

    mutable std::mutex mutex_;   // guards the members below
    std::deque<Entry> entries_;  // most recently used first
    uint64_t derivations_ = 0;   // derivations made
};

}  // namespace tavn::sys::rar

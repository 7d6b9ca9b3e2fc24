// Remembers the member headers of the last few archive files read, process-wide, while each file
// is unchanged (same path, device, inode, size and modification time), so that looking up one
// member after another walks an archive's headers once. An index whose walk ended in damage is
// remembered too, and reported once to the damage listener. Safe from any thread.
#pragma once

#include "sys/rar/RarArchive.h"
#include "sys/rar/RarInput.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tavn::sys::rar {

// The members of an archive in header order, and how the walk over them ended.
struct RarIndex {
    std::vector<RarEntry> entries;   // files and folders
    std::optional<int> endResult;    // end of archive, cut short, bad data; nothing: not walked to the end
};

class RarIndexCache {
public:
    static constexpr size_t kCapacity = 16;  // archives remembered; the oldest is forgotten first
    // Told the archive file and the result when a remembered index ended in damage.
    using DamageListener = std::function<void(const std::string& archive, int result)>;

    static RarIndexCache& Instance();  // the process's cache

    // The index remembered for the file in this state, or nothing.
    std::shared_ptr<const RarIndex> Find(const RarFileIdentity& identity);
    // Remembers an index walked to its end or to damage in the file (not one cut off by its size
    // or by a failed read); tells the listener of damage.
    void Remember(const RarFileIdentity& identity, std::shared_ptr<const RarIndex> index);
    void SetDamageListener(DamageListener listener);

    uint64_t Walks() const;  // indexes remembered since the process started
    void Forget();           // forgets every index

private:
    struct Entry {
        RarFileIdentity identity;                // the file in its state
        std::shared_ptr<const RarIndex> index;   // its members
    };

    mutable std::mutex mutex_;   // guards the members below
    std::deque<Entry> entries_;  // most recently used first
    DamageListener listener_;    // where damage goes, or nowhere
    uint64_t walks_ = 0;         // indexes remembered
};

}  // namespace tavn::sys::rar

/*
 * Serves reads and seeks from an owned byte vector and keeps the position within [0, size], so the
 * subtraction in Read never underflows.
 */
#include "archive/MemoryFileReader.h"

#include <algorithm>
#include <cstring>

namespace tavn {

size_t MemoryFileReader::Read(void* destination, size_t count) {
    const size_t available = std::min(count, bytes_.size() - position_);
    if (available > 0) std::memcpy(destination, bytes_.data() + position_, available);
    position_ += available;
    return available;
}

bool MemoryFileReader::Seek(int64_t offset, bool relative) {
    const int64_t size = static_cast<int64_t>(bytes_.size());
    const int64_t base = relative ? static_cast<int64_t>(position_) : 0;
    // For size 100 and position 40, a relative seek of 70 lands at 100, and a relative seek of -50
    // is clamped to 0.
    const int64_t wanted = offset > size - base ? size : base + offset;  // no overflow past the end
    position_ = static_cast<size_t>(std::clamp<int64_t>(wanted, 0, size));
    return true;
}

}  // namespace tavn

// Save.dat: five raw little-endian game values carried across runs (17 bytes, no header).
// A short file fills what it holds and leaves the rest as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavn {

class SaveData {
public:
    static constexpr size_t kFileSize = 17;  // bytes of a whole Save.dat

    uint32_t recordRun = 0;       // the longest run of plays (0..26; gameplay resets other values)
    uint32_t cashpotPrize = 0;    // cashpot prize, pence
    uint32_t cashpotValue = 0;    // cashpot value, points
    uint8_t cashpotFalling = 0;   // non-zero while the cashpot falls
    uint32_t resetDeadline = 0;   // tick at which the high-score table is next reset

    void Load(const std::string& path);         // a missing file changes nothing
    bool Write(const std::string& path) const;  // replaces the file atomically; true when written

    std::vector<uint8_t> Serialise() const;           // the file's bytes
    void Deserialise(const std::vector<uint8_t>& bytes);  // reads as much as the bytes hold
};

}  // namespace tavn

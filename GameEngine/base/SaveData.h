// Save.dat: five raw little-endian game values carried across runs (17 bytes, no header).
// A short file fills what it holds and leaves the rest as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavn {

class SaveData {
public:
    static constexpr size_t kFileSize = 17;  // bytes of a whole Save.dat
    // The largest values the game's rules produce: a deal's longest run, the cashpot's top prize
    // (pence) and the value a cashpot starts at (points), from which it only falls.
    static constexpr uint32_t kMaxRecordRun = 26;
    static constexpr uint32_t kMaxCashpotPrize = 2500;
    static constexpr uint32_t kMaxCashpotValue = 750000;

    uint32_t recordRun = 0;       // the longest run of plays (0..26; gameplay resets other values)
    uint32_t cashpotPrize = 0;    // cashpot prize, pence
    uint32_t cashpotValue = 0;    // cashpot value, points
    uint8_t cashpotFalling = 0;   // non-zero while the cashpot falls
    uint32_t resetDeadline = 0;   // tick at which the high-score table is next reset

    void Load(const std::string& path);         // a missing file changes nothing
    bool Write(const std::string& path) const;  // replaces the file atomically; true when written

    bool FollowsTheRules() const;  // false when a value is one no game can produce: damage

    std::vector<uint8_t> Serialise() const;           // the file's bytes
    void Deserialise(std::span<const uint8_t> bytes);  // reads as much as the bytes hold
};

}  // namespace tavn

// The best game scores with the players' names and times, kept in HighScores.dat in the
// VariableFolder. Never empty: missing or expired entries are made up under default names.
#pragma once

#include "sys/Clock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavn {

class SystemServices;

struct HighScoreEntry {
    std::string name;             // player name
    sys::LocalTime time;          // local time when the entry was made
    int32_t score = 0;            // the score
    std::vector<int32_t> values;  // extra values kept with the entry
    int32_t lifetime = 0;         // seconds left; 0: permanent
};

class HighScoreTable {
public:
    static constexpr const char* kFileName = "HighScores.dat";
    static constexpr int kInitialSize = 100;

    // An empty table of size 100. The services may not be built yet: they are used from Load on.
    explicit HighScoreTable(SystemServices& services, const sys::TimeSource& clock = sys::SystemClock());
    HighScoreTable(const HighScoreTable&) = delete;
    HighScoreTable& operator=(const HighScoreTable&) = delete;

    // Always true; defaults when no whole entry is read. The file is read through its integrity
    // record (GuardedFile): a damaged file gives way to its last good copy.
    bool Load(const std::string& fileName = kFileName);
    bool Save(const std::string& fileName = kFileName);  // true when written; a failed write is reported
    void SetSize(int size);                  // drops entries from the top down to the size
    void Reset(int first, int last);         // refills positions first..last (last <= 0: the end)
    // The new entry, or nothing when it did not make the table; offensive names become "Unknown".
    const HighScoreEntry* Add(const char* name, int32_t score, int32_t lifetime);
    int PositionForScore(int32_t score);     // the position a new score would take, or -1
    const HighScoreEntry* EntryAt(int position);  // also becomes the current entry
    int PositionOf(const HighScoreEntry* entry) const;  // -1 when not in the table
    static int32_t ScoreOf(const HighScoreEntry* entry);  // 0 for none
    static const char* NameOf(const HighScoreEntry* entry);  // nothing for none

    int Size() const { return size_; }
    size_t Count() const { return entries_.size(); }
    const HighScoreEntry* Current() const { return current_; }

private:
    void Sort();                                           // descending; equal scores swap their order
    void RemoveAt(size_t index);                           // deletes the entry, forgetting it as current
    void RemoveBottom();                                   // deletes the lowest entry, if any
    std::vector<uint8_t> Serialise() const;                // the file's bytes
    void MakeDefaults();                                   // fills an empty table with made-up entries
    void ExpireEntries();                                  // ages lifetimes by the time since the last save
    void FillUp();                                         // adds fillers below the lowest up to the size

    SystemServices& services_;                             // folder, random names, profanity filter files
    const sys::TimeSource* clock_;                         // ticks and local time
    const HighScoreEntry* current_ = nullptr;              // the last entry fetched by position
    std::vector<std::unique_ptr<HighScoreEntry>> entries_; // descending score order
    uint32_t lastSaveTick_;                                // tick of the last save (construction at first)
    int size_ = kInitialSize;                              // how many entries the table keeps
};

}  // namespace tavn

// The terminal's accounting record: a fixed list of named counters that only grow, each with a
// total and named sub-counters, kept in Journal.dat in the VariableFolder. The file is scrambled
// with a key it carries and begins with a check text, so foreign or edited files are refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

class SystemServices;

struct JournalEntry {
    std::string name;   // sub-counter name; empty for the total
    int32_t value = 0;  // the count
};

struct JournalCounter {
    std::string name;                   // counter name
    std::vector<JournalEntry> entries;  // the total first, then sub-counters in creation order
};

// Everything a Journal.dat holds, counters the program may not know included.
struct JournalContents {
    std::string checkText;                // the file's check text as stored
    std::string versionText;              // version of the program that wrote it
    int32_t periodNumber = 0;             // runs in which anything was counted
    std::vector<JournalCounter> counters; // as stored; a counter cut short keeps the entries read whole
    bool complete = false;                // every counter the file announced was read to its last entry
};

// The file's contents when everything up to the counters reads and its check text equals checkText
// without regard to case; nothing otherwise. Reading stops at the end of the file or at a text
// longer than any the journal writes, keeping what was read whole.
std::optional<JournalContents> ParseJournalFile(std::span<const uint8_t> bytes, std::string_view checkText);

class Journal {
public:
    static constexpr const char* kFileName = "Journal.dat";

    // The fixed counters, all zero. checkText heads every file written and is required of every
    // file read.
    Journal(SystemServices& services, std::string checkText);

    // Adds to the counter whose name the requested name begins with (case ignored): to its total
    // and, with a sub-counter name, to that sub-counter, made when missing. False for no counter.
    bool Add(std::string_view counter, std::string_view subCounter, int32_t amount);
    bool Add(std::string_view counter, int32_t amount) { return Add(counter, {}, amount); }

    const std::vector<JournalEntry>* Read(std::string_view counter) const;  // nothing for no counter
    const std::vector<JournalCounter>& Counters() const { return counters_; }
    int32_t PeriodNumber() const { return periodNumber_; }

    // Reads the file from the VariableFolder through its integrity record (GuardedFile); true when
    // it was read whole. A missing file changes nothing. A damaged file is replaced by its last
    // good copy. A file without a record that is cut short still gives the values it holds whole;
    // one that is not read whole is reported and kept aside, since the next save replaces it.
    bool Load(const std::string& fileName = kFileName);
    // To the VariableFolder with its integrity record and copy; true when written, else reported.
    bool Save(const std::string& fileName = kFileName);
    // Saves to Journal.dat unless it already holds these counters: nothing counted since the last
    // whole load or save. A journal never loaded nor counted writes nothing.
    bool SaveIfChanged();

private:
    JournalCounter* Find(std::string_view counter);
    const JournalCounter* Find(std::string_view counter) const;
    JournalCounter* FindExactly(std::string_view counter);
    void SetValue(JournalCounter& counter, std::string_view subCounter, int32_t value);
    void Take(const JournalContents& contents);
    bool LoadWhole(const std::string& fileName);
    void AdvancePeriodOnce();
    std::vector<uint8_t> Serialise();

    SystemServices& services_;             // folder, random key, version text
    std::string checkText_;                // the check text of our files
    std::vector<JournalCounter> counters_; // the fixed list
    int32_t periodNumber_ = 0;             // runs in which anything was counted
    std::string versionText_;              // version text read from the file
    std::string headerText_;               // check text read from the file
    bool changed_ = false;                 // anything counted since start
    bool periodAdvanced_ = false;          // the period number was raised in this run
    bool needsSave_ = false;               // counted since the last save, or the file was not read whole
};

}  // namespace tavn

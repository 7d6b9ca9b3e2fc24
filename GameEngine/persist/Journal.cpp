/*
 * Keeps the terminal's fixed list of counters and stores them as a scrambled binary file through
 * GuardedFile. Each counter holds its total as the first entry, followed by named sub-counters.
 * Add finds a counter by prefix and adds to its total and, when a sub-counter is named, to that
 * sub-counter; in both cases the value is held at the ends of the 32-bit range instead of
 * wrapping. Save writes a fresh key, the check text, the version text, the period number and then
 * every counter in list order, and ParseJournalFile reads them back in that same order. Load takes
 * the values of counters found in the file by exact name. needsSave_ ties counting and failed
 * loads to SaveIfChanged.
 */
#include "persist/Journal.h"

#include "base/ByteStream.h"
#include "base/SystemServices.h"
#include "persist/FileKey.h"
#include "base/GuardedFile.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <limits>

namespace tavn {
namespace {

constexpr const char* kModule = "Journal";

// The fixed counters, in list order.
constexpr const char* kCounterNames[] = {
    "Game Launches",  "Game Exits",         "Game Duration",      "Game Plays",   "Total Game Plays",
    "Cashpot Won",    "Cashpot Value",      "No plays available", "3 Towers completed",
    "Cash Won",       "Total Cash Won",     "Round Achieved",     "Info pressed", "Timed Out",
    "Game Score",
};

constexpr size_t kMaxTextLength = 1023;    // no text the journal writes is longer; a longer length is damage

// The sum, held at the ends of the 32-bit range rather than wrapping.
int32_t SaturatingAdd(int32_t value, int32_t amount) {
    // The sum is formed in 64 bits, so it cannot overflow before the clamp; for example, INT32_MAX
    // plus 5 gives INT32_MAX, and a negative amount clamps at INT32_MIN.
    const int64_t sum = int64_t{value} + amount;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

// The index of the first counter whose name the requested name begins with, case ignored.
std::optional<size_t> IndexOf(const std::vector<JournalCounter>& counters, std::string_view name) {
    for (size_t i = 0; i < counters.size(); ++i) {
        // The requested name must begin with the counter's name, and the list is searched in
        // order; "Game Plays today" matches "Game Plays", while "Total Game Plays" matches none of
        // the "Game ..." names and reaches its own counter.
        if (StartsWithIgnoringCase(name, counters[i].name)) return i;
    }
    return std::nullopt;
}

// The first sub-counter (never the total) whose name the requested name begins with, case ignored.
JournalEntry* FindSubCounter(JournalCounter& counter, std::string_view name) {
    // Starting at begin() + 1 skips the total, so the counter must hold at least its total entry.
    const auto found = std::find_if(counter.entries.begin() + 1, counter.entries.end(),
                                    [&](const JournalEntry& entry) { return StartsWithIgnoringCase(name, entry.name); });
    return found == counter.entries.end() ? nullptr : &*found;
}

// Every counter in the list is built with one unnamed zero entry, so front() is always there for
// them.
JournalEntry& Total(JournalCounter& counter) { return counter.entries.front(); }

// A new sub-counter; its name is cut to the longest text the file reader takes back.
JournalEntry& AddSubCounter(JournalCounter& counter, std::string_view name, int32_t value) {
    return counter.entries.emplace_back(JournalEntry{std::string(name.substr(0, kMaxTextLength)), value});
}

bool ReadLengthAndText(ByteReader& reader, std::string& text) {
    uint32_t length = 0;
    // The length is checked before any text is read, so a length over 1023 fails the read and
    // parsing stops at that point.
    return reader.ReadU32(length) && length <= kMaxTextLength && reader.ReadText(length, text);
}

void WriteLengthAndText(ByteWriter& writer, const std::string& text) {
    writer.WriteU32(static_cast<uint32_t>(text.size()));
    writer.WriteText(text);
}

// Reads one counter into the list as far as it goes; true when it was read to its last entry.
bool ReadCounter(ByteReader& reader, std::vector<JournalCounter>& counters) {
    JournalCounter counter;
    uint32_t entryCount = 0;
    if (!ReadLengthAndText(reader, counter.name)) return false;
    // The counter is stored before its entries are read, so a counter cut short still appears,
    // holding only the entries that were read whole.
    JournalCounter& stored = counters.emplace_back(std::move(counter));
    if (!reader.ReadU32(entryCount)) return false;
    // The count comes from the file; a count larger than the data ends at the first failed read.
    for (uint32_t i = 0; i < entryCount; ++i) {
        JournalEntry entry;
        if (!ReadLengthAndText(reader, entry.name) || !reader.ReadI32(entry.value)) return false;
        stored.entries.push_back(std::move(entry));
    }
    return true;
}

// Reads the counters as far as they go; true when all that were announced were read whole.
bool ReadCounters(ByteReader& reader, uint32_t count, std::vector<JournalCounter>& counters) {
    // Reading stops at the first counter not read whole, so any counters after it are not read.
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadCounter(reader, counters)) return false;
    }
    return true;
}

}  // namespace

std::optional<JournalContents> ParseJournalFile(std::span<const uint8_t> bytes, std::string_view checkText) {
    ByteReader reader(bytes);
    FileKey key;  // outlives every read below: the reader unscrambles with it
    JournalContents contents;
    uint32_t counterCount = 0;
    // The key has to be read first, because every later read is unscrambled with it; a check text
    // that differs in anything but case rejects the file.
    if (!key.ReadAndStartUnscrambling(reader) || !ReadLengthAndText(reader, contents.checkText) ||
        !EqualsIgnoringCase(contents.checkText, checkText)) {
        return std::nullopt;
    }
    if (!ReadLengthAndText(reader, contents.versionText) || !reader.ReadI32(contents.periodNumber) ||
        !reader.ReadU32(counterCount)) {
        return std::nullopt;
    }
    // An incomplete read still returns the contents, so the caller can take the counters that were
    // read whole.
    contents.complete = ReadCounters(reader, counterCount, contents.counters);
    return contents;
}

Journal::Journal(SystemServices& services, std::string checkText)
    : services_(services), checkText_(std::move(checkText)) {
    services_.VariableFolder();
    // Each counter starts with one unnamed entry at zero, which is its total; Total and
    // FindSubCounter depend on it.
    for (const char* name : kCounterNames) counters_.push_back({name, {JournalEntry{}}});
}

bool Journal::Add(std::string_view counter, std::string_view subCounter, int32_t amount) {
    JournalCounter* found = Find(counter);
    if (found == nullptr) return false;
    // Both flags are set even for an amount of 0; changed_ lets the period advance at the next
    // save.
    changed_ = true;
    needsSave_ = true;
    // The total receives every amount, so it is the sum of all adds to the counter, whether they
    // named a sub-counter or not.
    Total(*found).value = SaturatingAdd(Total(*found).value, amount);
    if (subCounter.empty()) return true;
    if (JournalEntry* sub = FindSubCounter(*found, subCounter)) {
        sub->value = SaturatingAdd(sub->value, amount);
    } else {
        // A new sub-counter starts at the amount being added.
        AddSubCounter(*found, subCounter, amount);
    }
    return true;
}

const std::vector<JournalEntry>* Journal::Read(std::string_view counter) const {
    const JournalCounter* found = Find(counter);
    return found == nullptr ? nullptr : &found->entries;
}

JournalCounter* Journal::Find(std::string_view counter) {
    const auto index = IndexOf(counters_, counter);
    return index ? &counters_[*index] : nullptr;
}

const JournalCounter* Journal::Find(std::string_view counter) const {
    const auto index = IndexOf(counters_, counter);
    return index ? &counters_[*index] : nullptr;
}

// Stored names are matched in full, case ignored, so a stored counter "Game Plays 2" is not merged
// into "Game Plays" as the prefix search in Find would do.
JournalCounter* Journal::FindExactly(std::string_view counter) {
    const auto found = std::ranges::find_if(
        counters_, [&](const JournalCounter& candidate) { return EqualsIgnoringCase(candidate.name, counter); });
    return found == counters_.end() ? nullptr : &*found;
}

void Journal::SetValue(JournalCounter& counter, std::string_view subCounter, int32_t value) {
    // In a file, the total's entry has an empty name, so the first stored entry sets the total;
    // any later entry with an empty name would set it as well.
    if (subCounter.empty()) {
        Total(counter).value = value;
    } else if (JournalEntry* sub = FindSubCounter(counter, subCounter)) {
        sub->value = value;
    } else {
        AddSubCounter(counter, subCounter, value);
    }
}

// Values are set, not added; stored counters not in the list are skipped, and listed counters
// absent from the file keep their values.
void Journal::Take(const JournalContents& contents) {
    headerText_ = contents.checkText;
    versionText_ = contents.versionText;
    periodNumber_ = contents.periodNumber;
    for (const JournalCounter& stored : contents.counters) {
        JournalCounter* counter = FindExactly(stored.name);
        if (counter == nullptr) continue;
        for (const JournalEntry& entry : stored.entries) SetValue(*counter, entry.name, entry.value);
    }
}

bool Journal::Load(const std::string& fileName) {
    const bool loaded = LoadWhole(fileName);
    // Any false result marks the journal for saving, so the next SaveIfChanged rewrites the file;
    // a true result leaves the flag as it was.
    needsSave_ = needsSave_ || !loaded;
    return loaded;
}

bool Journal::LoadWhole(const std::string& fileName) {
    GuardedFile file(services_, kModule, fileName);
    // GuardedFile is given a check that accepts bytes only when they parse whole with this
    // journal's check text.
    const auto bytes = file.Load([this](std::span<const uint8_t> candidate) {
        const auto contents = ParseJournalFile(candidate, checkText_);
        return contents && contents->complete;
    });
    if (!bytes) return false;
    // The check's result is not kept, so the returned bytes are parsed again; they may still fail
    // or be partial, and both cases are handled below.
    const auto contents = ParseJournalFile(*bytes, checkText_);
    if (!contents) {
        file.ReportDamaged(*bytes, "is not a journal of this terminal or its header is damaged");
        return false;
    }
    // Take runs before the completeness test, so a file cut short still gives the counters read
    // whole, while Load still returns false.
    Take(*contents);
    if (!contents->complete) {
        file.ReportDamaged(*bytes, "is cut short or damaged; the counters read whole were taken");
        return false;
    }
    return true;
}

void Journal::AdvancePeriodOnce() {
    // The period is raised at most once per run and only after something was counted; with period
    // 7, an Add followed by two saves writes 8 both times.
    if (!changed_ || periodAdvanced_) return;
    periodNumber_ = SaturatingAdd(periodNumber_, 1);
    periodAdvanced_ = true;
}

std::vector<uint8_t> Journal::Serialise() {
    // A fresh key is drawn for each save; it is written first, and everything after it is
    // scrambled, in the order ParseJournalFile reads.
    const FileKey key = FileKey::Draw(services_);
    ByteWriter writer;
    key.WriteAndStartScrambling(writer);
    WriteLengthAndText(writer, checkText_);
    // This writes the running program's version text, not the versionText_ read from the file.
    WriteLengthAndText(writer, services_.VersionText());
    AdvancePeriodOnce();
    writer.WriteI32(periodNumber_);
    // Only the fixed list is written, so counters read from a file but unknown to the list are
    // dropped at the next save.
    writer.WriteU32(static_cast<uint32_t>(counters_.size()));
    for (const JournalCounter& counter : counters_) {
        WriteLengthAndText(writer, counter.name);
        writer.WriteU32(static_cast<uint32_t>(counter.entries.size()));
        for (const JournalEntry& entry : counter.entries) {
            WriteLengthAndText(writer, entry.name);
            writer.WriteI32(entry.value);
        }
    }
    return writer.Bytes();
}

bool Journal::Save(const std::string& fileName) {
    if (!GuardedFile(services_, kModule, fileName).Save(Serialise())) return false;
    // The flag is cleared only after a successful write.
    needsSave_ = false;
    return true;
}

// Save runs only when needsSave_ is set.
bool Journal::SaveIfChanged() { return !needsSave_ || Save(); }

}  // namespace tavn

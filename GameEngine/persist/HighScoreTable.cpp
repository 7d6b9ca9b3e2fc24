#include "persist/HighScoreTable.h"

#include "base/ByteStream.h"
#include "base/GuardedFile.h"
#include "base/SystemServices.h"
#include "text/ProfanityFilter.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavn {
namespace {

constexpr const char* kModule = "HighScoreTable";
constexpr const char* kUnknownName = "Unknown";  // stands in for a missing, empty or offensive name

// Made-up players. The first 20 fill the table ("Dave" is among them twice); the weekly reset
// draws from all 22.
constexpr std::array<const char*, 22> kDefaultNames = {
    "Dave",   "Sarah", "Mike",  "Emma", "Steve",  "Karen", "Pete", "Julie", "Gary", "Lisa", "Tony",
    "Claire", "Paul",  "Helen", "Dave", "Nicola", "Ian",   "Sue",  "Mark",  "Jo",   "Rob",  "Kate"};
constexpr uint32_t kFillNameCount = 20;   // names drawn for defaults and fillers
constexpr uint32_t kResetNameCount = 22;  // names drawn by the weekly reset
constexpr int kMinimumDefaults = 20;      // a table made without a file holds at least this many
constexpr int kMinimumSize = 1;           // the table is never empty
constexpr int kMaximumSize = 10000;       // far beyond any screen; keeps default scores in range
constexpr uint32_t kTicksPerSecond = 1000;

using UsedNames = std::array<bool, kDefaultNames.size()>;  // names already drawn in a block

// The score of the first made-up entry: the size rounded down to tens, plus 10.
int32_t TopDefaultScore(int size) { return size / 10 * 10 + 10; }

// A name drawn at random from the first count names, one not drawn before in this block.
const char* DrawUnusedName(SystemServices& services, uint32_t count, UsedNames& used) {
    uint32_t index = services.Random(count);
    while (used[index]) index = services.Random(count);
    used[index] = true;
    return kDefaultNames[index];
}

// A name drawn at random from the first 20 names that differs from the previous one.
const char* DrawOtherName(SystemServices& services, std::string_view previous) {
    const char* name = kDefaultNames[services.Random(kFillNameCount)];
    while (name == previous) name = kDefaultNames[services.Random(kFillNameCount)];
    return name;
}

std::unique_ptr<HighScoreEntry> NewEntry(const char* name, int32_t score, int32_t lifetime,
                                         const sys::TimeSource& clock) {
    auto entry = std::make_unique<HighScoreEntry>();
    entry->name = name;
    entry->time = clock.LocalNow();
    entry->score = score;
    entry->lifetime = lifetime;
    return entry;
}

bool ReadTime(ByteReader& reader, sys::LocalTime& time) {
    return reader.ReadU16(time.year) && reader.ReadU16(time.month) && reader.ReadU16(time.dayOfWeek) &&
           reader.ReadU16(time.day) && reader.ReadU16(time.hour) && reader.ReadU16(time.minute) &&
           reader.ReadU16(time.second) && reader.ReadU16(time.millisecond);
}

void WriteTime(ByteWriter& writer, const sys::LocalTime& time) {
    for (const uint16_t field :
         {time.year, time.month, time.dayOfWeek, time.day, time.hour, time.minute, time.second, time.millisecond}) {
        writer.WriteU16(field);
    }
}

// One entry as the file holds it; false when the file ends before the entry is whole.
bool ReadEntry(ByteReader& reader, HighScoreEntry& entry) {
    uint32_t nameLength = 0;
    uint32_t valueCount = 0;
    if (!reader.ReadU32(nameLength) || !reader.ReadText(nameLength, entry.name)) return false;
    if (!ReadTime(reader, entry.time) || !reader.ReadI32(entry.score) || !reader.ReadU32(valueCount)) return false;
    for (uint32_t i = 0; i < valueCount; ++i) {
        int32_t value = 0;
        if (!reader.ReadI32(value)) return false;
        entry.values.push_back(value);
    }
    return reader.ReadI32(entry.lifetime);
}

using Entries = std::vector<std::unique_ptr<HighScoreEntry>>;

// The whole entries of the file, in file order; whole when the file holds exactly the entries it
// announces and nothing more.
Entries ReadEntries(std::span<const uint8_t> bytes, bool& whole) {
    ByteReader reader(bytes);
    Entries entries;
    uint32_t count = 0;
    whole = false;
    if (!reader.ReadU32(count)) return entries;
    for (uint32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<HighScoreEntry>();
        if (!ReadEntry(reader, *entry)) return entries;
        entries.push_back(std::move(entry));
    }
    whole = reader.Remaining() == 0;
    return entries;
}

bool IsWholeFile(std::span<const uint8_t> bytes) {
    bool whole = false;
    ReadEntries(bytes, whole);
    return whole;
}

void WriteEntry(ByteWriter& writer, const HighScoreEntry& entry) {
    writer.WriteU32(static_cast<uint32_t>(entry.name.size()));
    writer.WriteText(entry.name);
    WriteTime(writer, entry.time);
    writer.WriteI32(entry.score);
    writer.WriteU32(static_cast<uint32_t>(entry.values.size()));
    for (const int32_t value : entry.values) writer.WriteI32(value);
    writer.WriteI32(entry.lifetime);
}

}  // namespace

HighScoreTable::HighScoreTable(SystemServices& services, const sys::TimeSource& clock)
    : services_(services), clock_(&clock), lastSaveTick_(clock.TickCount()) {}

bool HighScoreTable::Load(const std::string& fileName) {
    const auto bytes = GuardedFile(services_, kModule, fileName).Load(IsWholeFile);
    bool whole = false;
    entries_ = bytes ? ReadEntries(*bytes, whole) : Entries{};
    current_ = nullptr;
    if (entries_.empty()) MakeDefaults();
    Sort();
    return true;
}

bool HighScoreTable::Save(const std::string& fileName) {
    if (entries_.empty()) return false;
    ExpireEntries();
    FillUp();
    lastSaveTick_ = clock_->TickCount();
    Sort();
    return GuardedFile(services_, kModule, fileName).Save(Serialise());
}

void HighScoreTable::SetSize(int size) {
    Sort();
    size_ = std::clamp(size, kMinimumSize, kMaximumSize);
    while (entries_.size() > static_cast<size_t>(size_)) RemoveAt(0);
    Sort();
}

void HighScoreTable::Reset(int first, int last) {
    if (last <= 0) last = size_ - 1;
    first = std::max(first, 0);
    last = std::min(last, size_ - 1);
    Sort();
    for (int position = first; position <= last; ++position) RemoveBottom();
    UsedNames used{};
    int32_t score = TopDefaultScore(size_);
    for (int position = first; position <= last; ++position, --score) {
        const bool namesLeft = static_cast<uint32_t>(position - first) < kResetNameCount;
        Add(namesLeft ? DrawUnusedName(services_, kResetNameCount, used) : kUnknownName, score, 0);
    }
}

const HighScoreEntry* HighScoreTable::Add(const char* name, int32_t score, int32_t lifetime) {
    const bool refused = name == nullptr || *name == '\0' || IsOffensiveName(name);
    auto entry = NewEntry(refused ? kUnknownName : name, score, lifetime, *clock_);
    const HighScoreEntry* added = entry.get();
    entries_.push_back(std::move(entry));
    Sort();
    while (entries_.size() > static_cast<size_t>(size_)) {
        if (entries_.back().get() == added) added = nullptr;
        RemoveBottom();
    }
    return added;
}

int HighScoreTable::PositionForScore(int32_t score) {
    Sort();
    const size_t reach = std::min(entries_.size(), static_cast<size_t>(size_));
    for (size_t position = 0; position < reach; ++position) {
        if (entries_[position]->score < score) return static_cast<int>(position);
    }
    // Below every entry of a table that is not full: the score still makes the table.
    return reach < static_cast<size_t>(size_) ? static_cast<int>(reach) : -1;
}

const HighScoreEntry* HighScoreTable::EntryAt(int position) {
    if (position < 0 || position >= size_ || static_cast<size_t>(position) >= entries_.size()) return nullptr;
    current_ = entries_[static_cast<size_t>(position)].get();
    return current_;
}

int HighScoreTable::PositionOf(const HighScoreEntry* entry) const {
    if (entry == nullptr) return -1;
    const auto found = std::ranges::find_if(entries_, [entry](const auto& e) { return e.get() == entry; });
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

int32_t HighScoreTable::ScoreOf(const HighScoreEntry* entry) { return entry == nullptr ? 0 : entry->score; }

const char* HighScoreTable::NameOf(const HighScoreEntry* entry) {
    return entry == nullptr ? nullptr : entry->name.c_str();
}

void HighScoreTable::Sort() {
    // Taking the highest score each time, the last of equal ones first, is a stable sort of the
    // reversed order.
    std::ranges::reverse(entries_);
    std::ranges::stable_sort(entries_, [](const auto& a, const auto& b) { return a->score > b->score; });
}

void HighScoreTable::RemoveAt(size_t index) {
    if (entries_[index].get() == current_) current_ = nullptr;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void HighScoreTable::RemoveBottom() {
    if (!entries_.empty()) RemoveAt(entries_.size() - 1);
}

std::vector<uint8_t> HighScoreTable::Serialise() const {
    ByteWriter writer;
    writer.WriteU32(static_cast<uint32_t>(entries_.size()));
    for (const auto& entry : entries_) WriteEntry(writer, *entry);
    return writer.Bytes();
}

void HighScoreTable::MakeDefaults() {
    const int count = std::max(size_, kMinimumDefaults);
    UsedNames used{};
    int32_t score = TopDefaultScore(size_);
    for (int i = 0; i < count; ++i, --score) {
        if (static_cast<uint32_t>(i) % kFillNameCount == 0) used.fill(false);
        Add(DrawUnusedName(services_, kFillNameCount, used), score, 0);
    }
}

void HighScoreTable::ExpireEntries() {
    const uint32_t elapsed = (clock_->TickCount() - lastSaveTick_) / kTicksPerSecond;
    for (size_t i = entries_.size(); i-- > 0;) {
        HighScoreEntry& entry = *entries_[i];
        if (entry.lifetime == 0) continue;
        const int64_t left = int64_t{entry.lifetime} - elapsed;
        if (left <= 0) {
            RemoveAt(i);
        } else {
            entry.lifetime = static_cast<int32_t>(left);
        }
    }
}

void HighScoreTable::FillUp() {
    if (entries_.size() >= static_cast<size_t>(size_)) return;
    // With every entry expired, the fillers start where made-up tables start.
    int32_t score = TopDefaultScore(size_) + 1;
    if (!entries_.empty()) {
        score = (*std::ranges::min_element(entries_, {}, [](const auto& e) { return e->score; }))->score;
    }
    std::string_view previous;
    while (entries_.size() < static_cast<size_t>(size_)) {
        if (score > 1) --score;
        const char* name = DrawOtherName(services_, previous);
        previous = name;
        entries_.push_back(NewEntry(name, score, 0, *clock_));
    }
}

}  // namespace tavn

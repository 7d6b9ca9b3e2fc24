/*
 * Holds the terminal settings as one ordered list. The constructor reads the text entries from
 * User.ini in the working directory and then appends the built-in entries decoded from a block,
 * numbered "1", "2" and so on. Lookups run under a mutex, take the first entry of the requested
 * kind whose key begins with the requested key (case ignored), and remember its value as the
 * current one. Set formats a value and moves its key to a new text entry at the end of the list.
 * The destructor detaches the store from the services and writes the text entries back only when
 * the file's bytes differ.
 */
#include "persist/SettingsStore.h"

#include "base/SystemServices.h"
#include "sys/FileIo.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace tavn {
namespace {

constexpr std::string_view kLineBlanks = "\r\n\t ";
constexpr std::string_view kErrorModeEntry = "10";  // the built-in entry of the error mode
// "rem " includes its space so that a key line starting with a word like "remote" is not taken for
// a comment.
constexpr std::string_view kCommentOpeners[] = {"//", "\\\\", "rem ", "REM "};

bool IsComment(std::string_view line) {
    return std::ranges::any_of(kCommentOpeners, [&](std::string_view opener) { return line.starts_with(opener); });
}

// The key and value of a "[key]=[value]" line, or nothing for a line that holds no setting.
std::optional<std::pair<std::string, std::string>> ParseSettingLine(std::string_view piece) {
    // Trimming removes carriage returns, and indentation goes before the comment test, so indented
    // comments are skipped too.
    const std::string_view line = Trim(piece, kLineBlanks);
    const size_t keyOpen = line.find('[');
    const size_t keyClose = line.find(']');
    if (line.empty() || keyOpen == std::string_view::npos || keyClose == std::string_view::npos ||
        keyClose < keyOpen || IsComment(line)) {
        return std::nullopt;
    }
    // The value's bracket is searched only after the key's closing bracket, and the text between
    // the two pairs is not checked; "[Port]=[COM1]" and "[Port] [COM1]" both give key "Port" and
    // value "COM1".
    const size_t valueOpen = line.find('[', keyClose);
    const size_t valueClose = valueOpen == std::string_view::npos ? valueOpen : line.find(']', valueOpen);
    if (valueClose == std::string_view::npos) return std::nullopt;
    return std::pair(std::string(line.substr(keyOpen + 1, keyClose - keyOpen - 1)),
                     std::string(line.substr(valueOpen + 1, valueClose - valueOpen - 1)));
}

}  // namespace

SettingsStore::SettingsStore(SystemServices& services, std::span<const uint8_t> builtInBlock,
                             const BuiltInBlockFormat& format)
    : services_(services) {
    services_.VariableFolder();
    userIniPath_ = services_.WorkingDirectory() + "/" + kFileName;
    ReadUserIni();
    const std::vector<std::string> builtIn = BuiltInEntries::Decode(builtInBlock, format);
    // Built-in keys are their 1-based positions in the block, stored in that order; the prefix
    // match therefore finds "10" before "100".
    for (size_t i = 0; i < builtIn.size(); ++i) entries_.push_back({Kind::BuiltIn, std::to_string(i + 1), builtIn[i]});
    builtInCount_ = builtIn.size();
    // The store is attached only after every entry is in place, and the destructor detaches it
    // before writing.
    services_.AttachSettings(this);
}

std::optional<int> SettingsStore::ErrorMode() const { return BuiltInFirstByte(kErrorModeEntry); }

SettingsStore::~SettingsStore() {
    services_.AttachSettings(nullptr);
    WriteUserIni();
}

void SettingsStore::ReadUserIni() {
    // A missing file adds nothing; longer lines arrive in pieces, and each piece is parsed as a
    // line of its own.
    const auto pieces = sys::ReadTextPieces(userIniPath_, kMaxLineChars);
    if (!pieces) return;
    for (const std::string& piece : *pieces) {
        if (auto setting = ParseSettingLine(piece)) {
            entries_.push_back({Kind::Text, std::move(setting->first), std::move(setting->second)});
            ++textCount_;
        }
    }
}

void SettingsStore::WriteUserIni() const {
    std::string text;
    for (const Entry& entry : entries_) {
        // Only text entries are written, in list order, so comments and skipped lines of the old
        // file are not kept once it is rewritten.
        if (entry.kind == Kind::Text) text += "[" + entry.key + "]=[" + entry.value + "]\n";
    }
    const auto current = sys::ReadFileBytes(userIniPath_);
    // The file is rewritten only when its bytes differ from the new text.
    if (current && std::ranges::equal(*current, text, {}, {}, [](char c) { return static_cast<uint8_t>(c); })) return;
    sys::WriteFileAtomically(userIniPath_, text);
}

const SettingsStore::Entry* SettingsStore::Find(std::string_view key, Kind kind) const {
    const auto found = std::ranges::find_if(
        entries_, [&](const Entry& entry) { return entry.kind == kind && StartsWithIgnoringCase(entry.key, key); });
    return found == entries_.end() ? nullptr : &*found;
}

std::optional<std::string> SettingsStore::Lookup(std::string_view key, Kind kind) {
    std::lock_guard lock(mutex_);
    const Entry* entry = Find(key, kind);
    if (entry == nullptr) return std::nullopt;
    // current_ changes only when a lookup succeeds.
    current_ = entry->value;
    return current_;
}

std::optional<std::string> SettingsStore::CurrentValue() const {
    std::lock_guard lock(mutex_);
    return current_;
}

std::optional<int> SettingsStore::BuiltInFirstByte(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Entry* entry = Find(key, Kind::BuiltIn);
    if (entry == nullptr || entry->value.empty()) return std::nullopt;
    // Going through uint8_t gives bytes above 127 as 128 to 255, never as negative numbers.
    return static_cast<uint8_t>(entry->value.front());
}

bool SettingsStore::Set(const char* key, const char* format, ...) {
    if (key == nullptr || format == nullptr) return false;
    char value[kMaxValueChars + 1];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts the value to kMaxValueChars characters and always ends it with a terminator.
    std::vsnprintf(value, sizeof value, format, arguments);
    va_end(arguments);

    std::lock_guard lock(mutex_);
    // Unlike lookups, this needs the exact key with case kept, and it matches either kind, so a
    // built-in entry can be replaced by text; only the first match is removed.
    const auto same = std::ranges::find_if(entries_, [&](const Entry& entry) { return entry.key == key; });
    if (same != entries_.end()) entries_.erase(same);
    // The entry goes after the built-ins, so a Lookup of a text key still prefers any earlier text
    // entry whose key begins with the requested one.
    entries_.push_back({Kind::Text, key, value});
    // The count rises even when an existing text entry was replaced.
    ++textCount_;
    return true;
}

size_t SettingsStore::BuiltInCount() const {
    std::lock_guard lock(mutex_);
    return builtInCount_;
}

size_t SettingsStore::TextCount() const {
    std::lock_guard lock(mutex_);
    return textCount_;
}

}  // namespace tavn

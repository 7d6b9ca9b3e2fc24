/*
 * Keeps registry values as lines of a single text file and loads the whole file anew on each call.
 * Every operation parses all lines into StoredValue records and finds the first record whose full
 * name matches without regard to case. A change is written back by saving the whole list
 * atomically. Nothing is cached, so changes made through another Registry on the same file are
 * seen at once.
 */
#include "sys/Registry.h"

#include "sys/FileIo.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace tavn::sys {
namespace {

struct StoredValue {
    std::string name;   // root, key path and value name
    uint32_t type = 0;  // value type
    std::string data;   // value bytes
};

std::string FullName(std::string_view root, std::string_view keyAndValue) {
    std::string name(root);
    name += '\\';
    name += keyAndValue;
    return name;
}

// Compares byte by byte after tolower; names of different length never match.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Escape(std::string_view data) {
    std::string out;
    for (const char c : data) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out;
}

// A backslash before any other character yields that character, so an escaped backslash comes back
// as one, and a lone backslash at the end stays as it is.
std::string Unescape(std::string_view data) {
    std::string out;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '\\' || i + 1 == data.size()) {
            out += data[i];
            continue;
        }
        const char code = data[++i];
        out += code == 't' ? '\t' : code == 'r' ? '\r' : code == 'n' ? '\n' : code;
    }
    return out;
}

std::optional<StoredValue> ParseLine(std::string_view line) {
    const size_t firstTab = line.find('\t');
    // Searching on from npos finds nothing, so a line without two tabs is rejected.
    const size_t secondTab = line.find('\t', firstTab == std::string_view::npos ? firstTab : firstTab + 1);
    if (secondTab == std::string_view::npos) return std::nullopt;
    StoredValue value{Unescape(line.substr(0, firstTab)), 0, Unescape(line.substr(secondTab + 1))};
    // A non-digit in the type field rejects the whole line; an empty field gives type 0.
    for (const char digit : line.substr(firstTab + 1, secondTab - firstTab - 1)) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value.type = value.type * 10 + static_cast<uint32_t>(digit - '0');
    }
    return value;
}

// Every value of the store; an absent file is an empty store.
std::vector<StoredValue> LoadStore(const std::string& path) {
    std::vector<StoredValue> values;
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return values;
    const std::string text(bytes->begin(), bytes->end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Lines that do not parse are skipped, so the next save writes the store without them.
        if (auto value = ParseLine(std::string_view(text).substr(start, end - start))) values.push_back(std::move(*value));
        start = end + 1;
    }
    return values;
}

bool SaveStore(const std::string& path, const std::vector<StoredValue>& values) {
    std::string text;
    for (const StoredValue& value : values) {
        text += Escape(value.name) + '\t' + std::to_string(value.type) + '\t' + Escape(value.data) + '\n';
    }
    // Each save replaces the file with exactly the list given.
    return WriteFileAtomically(path, text);
}

// Returns the first match; a later line with the same name is never reached.
auto FindValue(std::vector<StoredValue>& values, std::string_view name) {
    return std::ranges::find_if(values, [&](const StoredValue& value) { return SameName(value.name, name); });
}

bool IsText(uint32_t type) { return type == Registry::kText || type == Registry::kExpandText; }

}  // namespace

Registry::Registry(std::string filePath) : filePath_(std::move(filePath)) {}

bool Registry::DeleteValue(std::string_view root, std::string_view keyAndValue) {
    std::vector<StoredValue> values = LoadStore(filePath_);
    const auto found = FindValue(values, FullName(root, keyAndValue));
    // An absent value needs no write and counts as success.
    if (found == values.end()) return true;
    values.erase(found);
    return SaveStore(filePath_, values);
}

bool Registry::QueryValue(std::string_view root, std::string_view keyAndValue, std::string* callerText, uint32_t) {
    std::vector<StoredValue> values = LoadStore(filePath_);
    const auto found = FindValue(values, FullName(root, keyAndValue));
    // Values of kQueryBufferSize characters or more fail: 259 characters pass, 260 do not.
    if (found == values.end() || found->data.size() >= kQueryBufferSize) return false;
    if (callerText == nullptr) return true;
    if (callerText->empty()) {
        *callerText = found->data;
        return true;
    }
    // A non-empty caller text is compared, not overwritten.
    return IsText(found->type) && found->data == *callerText;
}

bool Registry::SetValue(std::string_view root, std::string_view keyAndValue, std::string_view text, uint32_t type) {
    std::vector<StoredValue> values = LoadStore(filePath_);
    const std::string name = FullName(root, keyAndValue);
    const auto found = FindValue(values, name);
    if (found != values.end()) {
        found->type = type;
        found->data = text;
    } else {
        // A new value is appended at the end, so the file keeps the order in which values were
        // first set.
        values.push_back({name, type, std::string(text)});
    }
    return SaveStore(filePath_, values);
}

}  // namespace tavn::sys

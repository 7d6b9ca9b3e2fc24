/*
 * Formats and parses recall lines. Writing escapes every value, joins the head and the fields with
 * single spaces and appends a CRC-32 of all of it. Reading first checks that checksum, then splits
 * on spaces and undoes the escapes, rejecting the whole line on any flaw. Field lookups on a
 * parsed record search its fields in order.
 */
#include "game/recall/RecallRecord.h"

#include "text/TextUtilities.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace wyndale {
namespace {

constexpr std::string_view kChecksumMark = " crc=";  // before the checksum, at the line's end
constexpr size_t kChecksumDigits = 8;                 // CRC-32 in hex
constexpr size_t kHeadTokens = 4;                     // game, record, time, event
constexpr char kEscape = '%';

// The zlib CRC-32, seeded with zlib's own initial value, over the bytes exactly as written.
uint32_t Checksum(std::string_view text) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                                       static_cast<uInt>(text.size())));
}

std::string ChecksumText(std::string_view text) {
    char digits[kChecksumDigits + 1];
    // Lower-case hex, padded to eight digits; CheckedBody compares against exactly this text.
    std::snprintf(digits, sizeof digits, "%08x", Checksum(text));
    return digits;
}

// A byte that stands for itself in a value: printable, no space, no escape mark.
bool StandsPlain(unsigned char byte) { return byte > ' ' && byte < 0x7f && byte != kEscape; }

// Example: "a b%" becomes "a%20b%25"; the hex is upper case, which Unescaped reads back just as it
// reads lower case.
std::string Escaped(std::string_view value) {
    std::string escaped;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (StandsPlain(byte)) {
            escaped += c;
            continue;
        }
        char code[4];
        std::snprintf(code, sizeof code, "%%%02X", byte);
        escaped += code;
    }
    return escaped;
}

// The value with its escapes undone; nothing for an escape without two hex digits.
std::optional<std::string> Unescaped(std::string_view value) {
    std::string plain;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != kEscape) {
            plain += value[i];
            continue;
        }
        unsigned int byte = 0;
        const char* first = value.data() + i + 1;
        // The escape needs exactly two hex digits: near the end of the value fewer remain, last -
        // first falls short and the value is rejected, as "%G1" is. Bytes above 0x7f come back
        // through the char cast.
        const char* last = value.data() + std::min(value.size(), i + 3);
        const auto [end, error] = std::from_chars(first, last, byte, 16);
        if (error != std::errc() || end != last || last - first != 2) return std::nullopt;
        plain += static_cast<char>(byte);
        i += 2;
    }
    return plain;
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Empty text, trailing characters, a sign on an unsigned type and values out of range all give
    // nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The line without its checksum when the checksum is there and agrees.
std::optional<std::string_view> CheckedBody(std::string_view line) {
    // The last " crc=" is taken; escaping keeps spaces out of values, so the mark cannot come from
    // inside one. Upper-case digits fail the comparison even when they name the right sum.
    const size_t mark = line.rfind(kChecksumMark);
    if (mark == std::string_view::npos) return std::nullopt;
    const std::string_view digits = line.substr(mark + kChecksumMark.size());
    if (digits.size() != kChecksumDigits || !std::ranges::all_of(digits, IsLowerHex)) return std::nullopt;
    const std::string_view body = line.substr(0, mark);
    if (digits != ChecksumText(body)) return std::nullopt;
    return body;
}

std::optional<RecallField> ParseField(std::string_view token) {
    const size_t equals = token.find('=');
    // A field needs a name before its first '='; the value may be empty and may itself hold '='
    // signs, which are not escaped.
    if (equals == 0 || equals == std::string_view::npos) return std::nullopt;
    auto value = Unescaped(token.substr(equals + 1));
    if (!value) return std::nullopt;
    return RecallField{std::string(token.substr(0, equals)), std::move(*value)};
}

}  // namespace

std::optional<std::string_view> RecallRecord::Text(std::string_view name) const {
    for (const RecallField& field : fields) {
        // With duplicate names the first field wins.
        if (field.name == name) return field.value;
    }
    return std::nullopt;
}

std::optional<int64_t> RecallRecord::Number(std::string_view name) const {
    const auto text = Text(name);
    if (!text) return std::nullopt;
    return ParseNumber<int64_t>(*text);
}

std::string FormatRecallLine(const RecallRecord& record) {
    // Field names are written as given, while values, time and event are escaped.
    std::string line = std::to_string(record.game) + ' ' + std::to_string(record.sequence) + ' ' +
                       Escaped(record.time) + ' ' + Escaped(record.event);
    for (const RecallField& field : record.fields) line += ' ' + field.name + '=' + Escaped(field.value);
    // The checksum covers the line up to, not including, " crc=", which is exactly the body
    // CheckedBody strips off and checks.
    const std::string checksum = ChecksumText(line);
    return line + std::string(kChecksumMark) + checksum + '\n';
}

std::optional<RecallRecord> ParseRecallLine(std::string_view line) {
    const auto body = CheckedBody(line);
    if (!body) return std::nullopt;
    const auto tokens = tavn::SplitText(' ', *body);
    // Fewer than four tokens, or any head token or field that fails to parse, rejects the whole
    // line rather than keeping part of it.
    if (!tokens || tokens->size() < kHeadTokens) return std::nullopt;
    const auto game = ParseNumber<uint64_t>((*tokens)[0]);
    const auto sequence = ParseNumber<uint32_t>((*tokens)[1]);
    auto time = Unescaped((*tokens)[2]);
    auto event = Unescaped((*tokens)[3]);
    if (!game || !sequence || !time || !event) return std::nullopt;
    RecallRecord record{*game, *sequence, std::move(*time), std::move(*event), {}};
    for (size_t i = kHeadTokens; i < tokens->size(); ++i) {
        auto field = ParseField((*tokens)[i]);
        if (!field) return std::nullopt;
        record.fields.push_back(std::move(*field));
    }
    return record;
}

}  // namespace wyndale

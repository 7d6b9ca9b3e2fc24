/*
 * Converts numbers and printf arguments to text, and gives ASCII case-blind comparisons, trimming,
 * splitting and control-character masking over string views.
 */
#include "text/TextUtilities.h"

#include "sys/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tavn {
namespace {

char LowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

// Formats twice because a va_list is used up by one pass: vsnprintf first runs on a copy only to
// measure. The buffer gets one extra byte for the terminating null, which the resize then drops. A
// zero or negative length gives empty text.
std::string FormatArguments(const char* format, va_list arguments) {
    if (format == nullptr) return {};
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string FormatThousands(int32_t value) {
    // The largest value, "2,147,483,647", takes 13 characters plus the null, within 16.
    char text[16];
    // Lower groups print with %03d, so 1234567 gives 1, 234 and 567 as "1,234,567"; a negative
    // value never reaches these branches.
    if (value >= 1'000'000'000) {
        std::snprintf(text, sizeof text, "%d,%03d,%03d,%03d", value / 1'000'000'000, value % 1'000'000'000 / 1'000'000,
                      value % 1'000'000 / 1000, value % 1000);
    } else if (value >= 1'000'000) {
        std::snprintf(text, sizeof text, "%d,%03d,%03d", value / 1'000'000, value % 1'000'000 / 1000, value % 1000);
    } else if (value >= 1000) {
        std::snprintf(text, sizeof text, "%d,%03d", value / 1000, value % 1000);
    } else {
        std::snprintf(text, sizeof text, "%d", value);
    }
    return text;
}

std::string FormatMoney(std::string_view pattern, int32_t pence) {
    // Negative pence wrap to a large unsigned amount. For 250, the division gives 2 pounds and the
    // remainder gives 50 pence. Only the first "%s" is replaced.
    const auto amount = static_cast<uint32_t>(pence);
    char money[24];
    std::snprintf(money, sizeof money, "%c%u.%02u", kPoundSign, amount / 100, amount % 100);
    std::string text(pattern);
    const size_t slot = text.find("%s");
    if (slot != std::string::npos) text.replace(slot, 2, money);
    return text;
}

std::optional<std::vector<std::string>> SplitText(char separator, std::string_view text) {
    std::vector<std::string> pieces;
    size_t position = 0;
    while (position < text.size()) {
        const size_t next = std::min(text.find(separator, position), text.size());
        pieces.emplace_back(text.substr(position, next - position));
        // Stepping past a separator that closes the text ends the loop, so "a,,b," gives "a", "",
        // "b"; a leading separator gives an empty first piece.
        position = next + 1;
    }
    if (pieces.empty()) return std::nullopt;
    return pieces;
}

std::string_view Trim(std::string_view text, std::string_view characters) {
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::string PrintableText(std::string_view text) {
    std::string shown(text);
    // Only bytes below 0x20 and DEL change; bytes of 0x80 and above, such as the pound sign, are
    // kept.
    std::ranges::replace_if(shown, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
    return shown;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && EqualsIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

long ReadLong(std::string_view text) {
    // strtol needs a null-terminated string, which a string_view does not promise, so the text is
    // copied first.
    const std::string terminated(text);
    return std::strtol(terminated.c_str(), nullptr, 10);
}

bool FileExists(const std::string& name) { return sys::CanOpenForReading(name); }

}  // namespace tavn

// Small text services: thousands grouping, the money format, splitting at a separator,
// case-blind comparison and the file-exists test.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

constexpr char kPoundSign = '\xA3';  // the pound sign in code page 1252

// The value grouped in thousands with ","; values below 1000, negatives included, stay plain.
std::string FormatThousands(int32_t value);

// The amount of pence in pounds and pence, "£%d.%02d" in code page 1252 (amount div and mod 100,
// unsigned), standing for the "%s" of the pattern: for example FormatMoney("for %s", 250).
std::string FormatMoney(std::string_view pattern, int32_t pence);

// The printf-style format expanded with the arguments, whole however long.
std::string FormatArguments(const char* format, va_list arguments);

// The pieces of the text between separators, empty ones kept; a separator at the very end adds no
// piece. Nothing for an empty text.
std::optional<std::vector<std::string>> SplitText(char separator, std::string_view text);

// The text with the given characters removed from both ends.
std::string_view Trim(std::string_view text, std::string_view characters);

// The text with every control character shown as '?', so damaged text cannot drive a terminal.
std::string PrintableText(std::string_view text);

// True when the texts are equal without regard to ASCII letter case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// True when text begins with prefix, without regard to ASCII letter case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// True when text ends with ending, without regard to ASCII letter case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending);

// A decimal integer read as strtol reads it: leading space, a sign, digits; 0 when there are none.
long ReadLong(std::string_view text);

// True when the file opens for reading.
bool FileExists(const std::string& name);

}  // namespace tavn

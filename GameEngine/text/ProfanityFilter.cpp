#include "text/ProfanityFilter.h"

#include "sys/FileIo.h"
#include "text/OffensiveFragments.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace tavn {
namespace {

constexpr size_t kMaxNameChars = 256;       // longer input is judged on its beginning
constexpr size_t kMaxCollapsedChars = 255;  // the collapsed name is cut to this length
constexpr size_t kMaxLineChars = 511;       // list files are read in lines of at most this many characters
constexpr std::string_view kRemovedCharacters = " \t-_*";               // taken out of a name before matching
constexpr std::string_view kLineTrim = "\n\r ";                         // trimmed from both ends of a list line
constexpr const char* kAdditionalListFile = "AdditionalSwearList.txt";  // whole names to refuse
constexpr const char* kOverrideListFile = "OverrideSwearList.txt";      // whole names to allow

char UpperCase(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The name's first characters without separators, in upper case.
std::string CleanedName(const char* name) {
    const std::string_view text(name, strnlen(name, kMaxNameChars));
    std::string cleaned;
    for (const char c : text) {
        if (kRemovedCharacters.find(c) == std::string_view::npos) cleaned.push_back(UpperCase(c));
    }
    return cleaned;
}

// The cleaned name with every run of one character reduced to a single character.
std::string CollapsedName(std::string_view cleaned) {
    std::string collapsed;
    for (const char c : cleaned) {
        if (collapsed.empty() || collapsed.back() != c) collapsed.push_back(c);
    }
    if (collapsed.size() > kMaxCollapsedChars) collapsed.resize(kMaxCollapsedChars);
    return collapsed;
}

// True when a built-in fragment occurs anywhere in the text.
bool ContainsFragment(std::string_view text) {
    const auto fragments = OffensiveFragments();
    return std::ranges::any_of(fragments,
                               [text](std::string_view f) { return text.find(f) != std::string_view::npos; });
}

// True when a non-empty line of the file, trimmed and in upper case, is the whole cleaned name.
// A file that does not open lists nothing.
bool FileListsName(const char* file, std::string_view cleaned) {
    const auto lines = sys::ReadTextPieces(file, kMaxLineChars);
    if (!lines) return false;
    for (const std::string& line : *lines) {
        std::string entry(Trim(line, kLineTrim));
        if (entry.empty()) continue;
        std::ranges::transform(entry, entry.begin(), UpperCase);
        if (entry == cleaned) return true;
    }
    return false;
}

}  // namespace

bool IsOffensiveName(const char* name) {
    if (name == nullptr) return false;
    const std::string cleaned = CleanedName(name);
    bool offensive = ContainsFragment(cleaned);
    if (!offensive) offensive = FileListsName(kAdditionalListFile, cleaned);
    if (!offensive) offensive = ContainsFragment(CollapsedName(cleaned));
    if (offensive && FileListsName(kOverrideListFile, cleaned)) offensive = false;
    return offensive;
}

}  // namespace tavn

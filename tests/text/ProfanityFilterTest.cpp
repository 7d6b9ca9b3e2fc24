/*
 * Checks IsOffensiveName, which judges a name against a fixed fragment list and two optional list
 * files read from the test's working folder. Before matching, a name loses case, spaces, tabs,
 * hyphens, underscores and asterisks, and fragments also match after runs of one letter collapse.
 * The additional list refuses whole cleaned names and the override list allows them, winning over
 * the fragments and the additional list. Each test gets a fresh TestFolder, and the parameterised
 * suites write one list file per case before judging.
 */
#include "text/OffensiveFragments.h"
#include "text/ProfanityFilter.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>

namespace tavn {
namespace {

constexpr const char* kAdditionalFile = "AdditionalSwearList.txt";
constexpr const char* kOverrideFile = "OverrideSwearList.txt";

class ProfanityFilterTest : public ::testing::Test {
protected:
    // Replaces one list file's text in the folder the filter reads from.
    void WriteList(const char* file, const std::string& text) { test::WriteText(folder_.File(file), text); }

    test::TestFolder folder_;  // the working directory the list files are read from
};

TEST_F(ProfanityFilterTest, ListHasItsFixedShape) {
    const auto fragments = OffensiveFragments();
    // 236 entries with 217 distinct, so 19 are repeats. Exactly 2 contain a space, and every entry
    // is 3 to 12 upper-case letters or spaces.
    ASSERT_EQ(fragments.size(), 236u);
    const std::set<std::string_view> distinct(fragments.begin(), fragments.end());
    EXPECT_EQ(distinct.size(), 217u);
    EXPECT_EQ(std::ranges::count_if(fragments, [](std::string_view f) { return f.find(' ') != f.npos; }), 2);
    for (const std::string_view fragment : fragments) {
        EXPECT_GE(fragment.size(), 3u) << fragment;
        EXPECT_LE(fragment.size(), 12u) << fragment;
        EXPECT_TRUE(std::ranges::all_of(fragment, [](char c) { return (c >= 'A' && c <= 'Z') || c == ' '; }))
            << fragment;
    }
}

TEST_F(ProfanityFilterTest, EveryFragmentWithoutSpacesIsRefusedOnItsOwn) {
    for (const std::string_view fragment : OffensiveFragments()) {
        // Fragments with a space are skipped: a judged name loses its spaces first, as the spaced
        // name in RefusedNames shows.
        if (fragment.find(' ') != fragment.npos) continue;
        EXPECT_TRUE(IsOffensiveName(std::string(fragment).c_str())) << fragment;
    }
}

TEST_F(ProfanityFilterTest, RefusedNames) {
    const char* const names[] = {
        "FUCK",          // a fragment
        "fuck",          // lower case
        "ShIt",          // mixed case
        "xxWANKERyy",    // a fragment inside a longer name
        "f u c k",       // spaces removed
        "f-u_c*k",       // hyphens, underscores and asterisks removed
        "\tT-W-A-T\t",   // tabs removed
        "FUUUUUCK",      // letter runs collapsed
        "ssshhhiiittt",  // every letter doubled, lower case
        "Big--Cuuunt",   // separators and runs together
    };
    for (const char* name : names) EXPECT_TRUE(IsOffensiveName(name)) << name;
}

TEST_F(ProfanityFilterTest, AcceptedNames) {
    // Each of these passes. The empty string and a null pointer are also judged inoffensive rather
    // than failing.
    const char* const names[] = {
        "",          "Dave",    "Anna",      "Scott",  "Phillip",  "Hannah",     "Dennis", "Matthew",
        "Cassandra", "Titus",   "Phoebe",    "Georgy", "Annalise", "Dick",       "Willy",  "Shaggy",
        "Hancock",   "Peacock", "Arsenal",   "Grape",  "Saturday", "Chardonnay", "Nazir",  "Manus",
        "Thomo",     "Jo-Anne", "Mary Kate", "O_Neil", "Sue*",
    };
    for (const char* name : names) EXPECT_FALSE(IsOffensiveName(name)) << name;
    EXPECT_FALSE(IsOffensiveName(nullptr));
}

TEST_F(ProfanityFilterTest, OnlyTheFirst256CharactersAreJudged) {
    // Worked: fits puts the fragment at characters 252 to 255, the last four of the first 256.
    // beyond puts it at 256 to 259, past the limit, so it is never seen.
    const std::string fits = std::string(252, 'A') + "FUCK";
    const std::string beyond = std::string(256, 'A') + "FUCK";
    EXPECT_TRUE(IsOffensiveName(fits.c_str()));
    EXPECT_FALSE(IsOffensiveName(beyond.c_str()));
}

struct ListCase {
    const char* label;  // what the case shows
    const char* list;   // the file's text
    const char* name;   // the name judged
    bool offensive;     // the expected verdict
};

// gtest calls this PrintTo when it prints a ListCase, so failures show the case's label instead of
// raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.label; }

class AdditionalListTest : public ProfanityFilterTest, public ::testing::WithParamInterface<ListCase> {};

// Worked from the cases below: with Bob listed, bob and B-o b are refused because case and
// separators are cleaned first. Bobby, Bo and Boob pass, so a match needs the whole cleaned name,
// letter runs included.
TEST_P(AdditionalListTest, RefusesWholeNamesOnly) {
    const ListCase& c = GetParam();
    WriteList(kAdditionalFile, c.list);
    EXPECT_EQ(IsOffensiveName(c.name), c.offensive) << c.name;
}

// Lines may end in LF, CR LF or nothing. Surrounding spaces are trimmed, and empty lines match
// nothing, not even the empty name. A space inside a line stays, so B ob never equals a cleaned
// name.
INSTANTIATE_TEST_SUITE_P(Cases, AdditionalListTest,
                         ::testing::Values(ListCase{"CaseIgnored", "Bob\n", "bob", true},
                                           ListCase{"ComparedWithTheCleanedName", "Bob\n", "B-o b", true},
                                           ListCase{"LongerNamePasses", "Bob\n", "Bobby", false},
                                           ListCase{"ShorterNamePasses", "Bob\n", "Bo", false},
                                           ListCase{"ListIsNotCollapsed", "Bob\n", "Boob", false},
                                           ListCase{"CrLfLineEnds", "Alan\r\nBob\r\n", "BOB", true},
                                           ListCase{"SurroundingSpacesTrimmed", "   bob   \n", "Bob", true},
                                           ListCase{"EmptyLinesIgnored", "\n  \n\r\n", "", false},
                                           ListCase{"LastLineWithoutLineEnd", "Bob", "Bob", true},
                                           ListCase{"InnerSpacesStayInTheLine", "B ob\n", "Bob", false},
                                           ListCase{"OtherNamesPass", "x\n", "Bob", false}));

TEST_F(ProfanityFilterTest, AdditionalListIsReadInLinesOf511Characters) {
    // Worked: the line is 514 characters before its newline. Read 511 at a time, the first piece
    // is all Q and the remaining BOB is taken as its own line, so Bob is refused.
    WriteList(kAdditionalFile, std::string(511, 'Q') + "BOB\n");
    EXPECT_TRUE(IsOffensiveName("Bob"));
}

class OverrideListTest : public ProfanityFilterTest, public ::testing::WithParamInterface<ListCase> {};

// A listed name lifts the refusal only when the cleaned name equals it. ScunthorpeFC and
// Scuntthorpe stay refused, the latter because its collapsed form is not what is compared.
TEST_P(OverrideListTest, AllowsWholeNamesOnly) {
    const ListCase& c = GetParam();
    WriteList(kOverrideFile, c.list);
    EXPECT_EQ(IsOffensiveName(c.name), c.offensive) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, OverrideListTest,
                         ::testing::Values(ListCase{"AnyCaseAndSurroundingSpaces", "  scunthorpe \r\n", "Scunthorpe",
                                                    false},
                                           ListCase{"ComparedWithTheCleanedName", "SCUNTHORPE\n", "scun-thorpe", false},
                                           ListCase{"LongerNameStillRefused", "SCUNTHORPE\n", "ScunthorpeFC", true},
                                           ListCase{"CollapsedNameNotCompared", "SCUNTHORPE\n", "Scuntthorpe", true},
                                           ListCase{"LaterLineMatches", "Other\nscunthorpe\n", "Scunthorpe", false},
                                           ListCase{"EmptyLinesAllowNothing", "\n\n", "Scunthorpe", true}));

// A name on both lists is accepted, so the override list decides ahead of the additional list.
TEST_F(ProfanityFilterTest, OverrideBeatsTheAdditionalList) {
    WriteList(kAdditionalFile, "Bob\n");
    WriteList(kOverrideFile, "Bob\n");
    EXPECT_FALSE(IsOffensiveName("Bob"));
}

}  // namespace
}  // namespace tavn

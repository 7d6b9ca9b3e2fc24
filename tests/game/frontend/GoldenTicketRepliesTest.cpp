// The golden ticket items of the host's credit and stake replies, and the panel's tickets for a
// trail count.
#include "game/frontend/GoldenTicketReplies.h"

#include "game/money/MoneyRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wyndale {
namespace {

TEST(GoldenTicketRepliesTest, CreditReplyGivesItsTrailCountOnlyWithEightItems) {
    const struct {
        const char* reply;
        std::optional<std::string> trailCount;
    } cases[] = {
        {"XGET,0,250,1200,a,b,c,2", "2"},
        {"XGET,,250,1200,,,,3", "3"},          // empty items keep their places
        {"XGET,0,250,1200,a,b,c,", std::nullopt},  // a comma at the end adds no item
        {"XGET,0,250,1200,a,b,c,2,9", std::nullopt},
        {"XGET,0,250,1200", std::nullopt},
        {"CTEL,250", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CreditReplyTrailCount(c.reply), c.trailCount) << c.reply;
}

TEST(GoldenTicketRepliesTest, StakeReplySetsOrRemovesTheAllowanceAndKeepsTheTrailCount) {
    const struct {
        const char* reply;
        bool kept;
        std::optional<std::string> allow, trailCount;  // the variables after the reply
    } cases[] = {
        {"XUSE,0,150,900,4,5,6,7,8,9,1,2", true, "yes", "2"},
        {"XUSE,0,150,900,4,5,6,7,8,9,0,3", true, std::nullopt, "3"},
        {"XUSE,0,150,900,4,5,6,7,8,9,01,1", true, std::nullopt, "1"},  // only exactly "1" allows
        {"XUSE,0,150,900,4,5,6,7,8,9,1,", false, "old", "old"},      // eleven items
        {"XUSE,0,150,900", false, "old", "old"},
        {"CTEL,150", false, "old", "old"},
    };
    for (const auto& c : cases) {
        tavn::RunTimeVariables variables;
        variables.SetVariable(kAllowTicketVariable, "old");
        variables.SetVariable(kTrailCountVariable, "old");
        EXPECT_EQ(KeepStakeReply(variables, c.reply), c.kept) << c.reply;
        EXPECT_EQ(variables.GetVariable(kAllowTicketVariable), c.allow) << c.reply;
        EXPECT_EQ(variables.GetVariable(kTrailCountVariable), c.trailCount) << c.reply;
    }
}

TEST(GoldenTicketRepliesTest, TicketsShowTheTrailAndFlashWhenItMovesOrIsFull) {
    const struct {
        int trailCount, shownBefore;
        const char* look;  // per ticket: '.' hidden, 's' shown, 'f' shown and flashing
        int shownAfter;
    } cases[] = {
        {0, 0, "...", 0}, {1, 1, "s..", 1}, {2, 1, "sf.", 2}, {2, 2, "ss.", 2},
        {1, 2, "f..", 1},  // a trail that fell back flashes its last ticket too
        {3, 2, "fff", 3}, {3, 3, "fff", 3}, {4, 3, "sss", 3}, {-1, 0, "...", 0},
    };
    for (const auto& c : cases) {
        const TrailTickets panel = LookOfTickets(c.trailCount, c.shownBefore);
        std::string look;
        for (const TicketLook& ticket : panel.tickets) look += ticket.flashing ? 'f' : ticket.shown ? 's' : '.';
        EXPECT_EQ(look, c.look) << c.trailCount << " after " << c.shownBefore;
        EXPECT_EQ(panel.shownTrailCount, c.shownAfter) << c.trailCount << " after " << c.shownBefore;
    }
}

}  // namespace
}  // namespace wyndale

/*
 * Splits the host's comma-separated credit and stake replies and reads their golden ticket items
 * from fixed places, but only when the reply has exactly the expected number of items.
 * KeepStakeReply stores a stake reply's items in the run-time variables, and LookOfTickets turns a
 * trail count into the panel's ticket looks.
 */
#include "game/frontend/GoldenTicketReplies.h"

#include "game/money/MoneyRules.h"
#include "text/TextUtilities.h"

#include <vector>

namespace wyndale {
namespace {

// These are item counts and zero-based places. A credit reply has 8 items with the trail count
// last, at 7. A stake reply has 12 items, with the allowance at 10 and the trail count at 11.
constexpr size_t kCreditReplyItems = 8;
constexpr size_t kCreditTrailItem = 7;
constexpr size_t kStakeReplyItems = 12;
constexpr size_t kStakeAllowItem = 10;
constexpr size_t kStakeTrailItem = 11;

// The reply's items when there are exactly `count` of them.
std::optional<std::vector<std::string>> ItemsOf(std::string_view reply, size_t count) {
    auto items = tavn::SplitText(',', reply);
    // A failed split and a wrong count both give nothing, so a reply of 7 or 9 items is ignored
    // rather than read at shifted places.
    if (!items || items->size() != count) return std::nullopt;
    return items;
}

}  // namespace

std::optional<std::string> CreditReplyTrailCount(std::string_view reply) {
    auto items = ItemsOf(reply, kCreditReplyItems);
    if (!items) return std::nullopt;
    return std::move((*items)[kCreditTrailItem]);
}

std::optional<StakeReplyTicket> ReadStakeReply(std::string_view reply) {
    auto items = ItemsOf(reply, kStakeReplyItems);
    if (!items) return std::nullopt;
    // Only the exact text "1" allows a ticket, so "0", " 1" or "yes" do not. The trail count is
    // kept as text.
    return StakeReplyTicket{(*items)[kStakeAllowItem] == "1", std::move((*items)[kStakeTrailItem])};
}

bool KeepStakeReply(tavn::RunTimeVariables& variables, std::string_view reply) {
    const auto ticket = ReadStakeReply(reply);
    if (!ticket) return false;
    if (ticket->allowTicket) {
        variables.SetVariable(kAllowTicketVariable, "yes");
    } else {
        variables.RemoveVariable(kAllowTicketVariable);
    }
    variables.SetVariable(kTrailCountVariable, ticket->trailCount);
    return true;
}

TrailTickets LookOfTickets(int trailCount, int shownTrailCount) {
    TrailTickets panel;
    panel.shownTrailCount = shownTrailCount;
    for (int ticket = 0; ticket < kPanelTickets; ++ticket) {
        const int place = ticket + 1;
        if (place > trailCount) continue;
        TicketLook& look = panel.tickets[static_cast<size_t>(ticket)];
        look.shown = true;
        // With trailCount 2 and shownTrailCount 1, tickets 0 and 1 show and ticket 1 flashes, and
        // shownTrailCount becomes 2. Called again with 2 and 2, nothing flashes. With 3, all three
        // flash. A count above 3 shows all three with none flashing, and 0 or less shows none.
        if (trailCount == kPanelTickets || (panel.shownTrailCount != trailCount && place == trailCount)) {
            look.flashing = true;
            panel.shownTrailCount = trailCount;
        }
    }
    return panel;
}

}  // namespace wyndale

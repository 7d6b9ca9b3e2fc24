// The golden ticket items the host sends with its credit and stake replies, kept in the run-time
// variables for the front-end's panel and the coming game, and how the panel's three tickets show
// a trail count.
#pragma once

#include "text/RunTimeVariables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace wyndale {

constexpr const char* kTrailCountVariable = "GoldenTicketGame-TrailCount";
constexpr int kPanelTickets = 3;

// What a stake reply says of the coming game.
struct StakeReplyTicket {
    bool allowTicket = false;  // a ticket may be won in the coming game
    std::string trailCount;    // the trail count as sent
};

// The trail count of a credit reply of exactly 8 items; nothing for any other reply.
std::optional<std::string> CreditReplyTrailCount(std::string_view reply);
// The ticket items of a stake reply of exactly 12 items; nothing for any other reply.
std::optional<StakeReplyTicket> ReadStakeReply(std::string_view reply);
// Keeps the stake reply's items: the trail count, and the allowance as "yes" or no variable at
// all. Another reply changes nothing; false then.
bool KeepStakeReply(tavn::RunTimeVariables& variables, std::string_view reply);

// How one ticket of the panel shows.
struct TicketLook {
    bool shown = false;     // the trail has reached it
    bool flashing = false;  // it blinks: the trail is full, or it is the one just reached
};

// The panel for a trail count.
struct TrailTickets {
    std::array<TicketLook, kPanelTickets> tickets;  // tickets 0 to 2
    int shownTrailCount = 0;                         // the trail count the panel now shows
};

// The tickets for the trail count, given the trail count the panel showed last: as many shown as
// the count, all flashing on a full trail, and otherwise the newest flashing when the count moved.
TrailTickets LookOfTickets(int trailCount, int shownTrailCount);

}  // namespace wyndale

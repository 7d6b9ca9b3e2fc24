/*
 * Turns one control line into a change to the shared host state and a one-line answer. Execute
 * splits the line at its first space into a command word and the rest. It answers help, status,
 * quit and settle itself, then offers the pair to the account, setting and fault groups in that
 * order, and the first group that knows the word answers. Accounts and settings change at once,
 * but faults are only queued in the FaultPlan and act on the coming requests that expect a reply.
 */
#include "ControlCommands.h"

#include "TextCodec.h"

namespace hostsim {
namespace {

// Both shutdown and, for the library protocol, kill write this value to the pending event.
constexpr int64_t kShutDownEvent = -2147483648LL;  // 0x80000000 as the library returns it
constexpr const char* kGarbage = "\x01\xfe#garbage#\x7f\r\n";

}  // namespace

const char* ControlCommands::Help() {
    return "ok commands: status | coin N | credit N | bank N | stakes N,N,... | extended on|off | "
           "golden TEXT | trail N | ticket TEXT | event N | shutdown | kill | drop [N] | delay MS | "
           "reply TEXT (C escapes) | garbage | split BYTES MS | close | settle | quit";
}

std::string ControlCommands::Status() const {
    return "ok credit=" + std::to_string(accounts_.Credit()) + " bank=" + std::to_string(accounts_.Bank());
}

// The next reply tells the game to quit; the library's host raises the shut-down event instead.
std::string ControlCommands::Kill() {
    if (protocol_ == ProtocolKind::Library) {
        settings_.event = kShutDownEvent;
        return "ok";
    }
    const auto reply = host_.KillReply();
    // When the protocol has no KILL reply, nothing is queued and the line gets an error.
    if (!reply) return "error this protocol has no KILL";
    faults_.Add({Fault::Kind::Replace, 0, *reply, 0});
    return "ok";
}

ControlResult ControlCommands::Execute(std::string_view line) {
    const size_t space = line.find(' ');
    const std::string_view command = line.substr(0, space);
    // Without a space the rest is empty, so a bare "drop" reaches FaultCommand with no count;
    // "coin 50" gives the command "coin" and the rest "50".
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (command == "help") return {Help()};
    if (command == "status") return {Status()};
    if (command == "quit") return {"ok", false, true};
    if (command == "settle") return {"ok", true};
    for (const auto& group :
         {&ControlCommands::AccountCommand, &ControlCommands::SettingCommand, &ControlCommands::FaultCommand}) {
        // A group returns nothing for a word it does not know, so the first group that returns a
        // string answers and the later groups are not tried.
        if (auto reply = (this->*group)(command, rest)) return {*reply};
    }
    return {"error unknown command " + std::string(command) + " (try help)"};
}

std::optional<std::string> ControlCommands::AccountCommand(std::string_view command, std::string_view rest) {
    const auto number = ParseNumber(rest);
    const bool coin = command == "coin";
    if (!coin && command != "credit" && command != "bank") return std::nullopt;
    if (!number) return "error " + std::string(command) + " needs a number";
    if (command == "bank") {
        accounts_.SetBank(*number);
    } else {
        // coin adds to the credit while credit replaces it: with credit 100, "coin 50" sets 150
        // and the ledger records credit 100 -> 150.
        accounts_.SetCredit(coin ? accounts_.Credit() + *number : *number);
    }
    return "ok";
}

std::optional<std::string> ControlCommands::SettingCommand(std::string_view command, std::string_view rest) {
    const auto number = ParseNumber(rest);
    if (command == "golden") {
        settings_.goldenTicket = rest;
    } else if (command == "ticket") {
        settings_.ticketAllowed = rest;
    } else if (command == "shutdown") {
        settings_.event = kShutDownEvent;
    } else if (command == "trail" || command == "event") {
        if (!number) return "error " + std::string(command) + " needs a number";
        (command == "trail" ? settings_.trail : settings_.event) = *number;
    } else if (command == "extended") {
        if (rest != "on" && rest != "off") return "error extended needs on or off";
        settings_.extended = rest == "on";
    } else if (command == "stakes") {
        std::vector<int64_t> stakes;
        // The table is built locally and stored only after every piece parses, so one bad stake
        // leaves the old table in place.
        for (const std::string& piece : SplitAt(rest, ',')) {
            const auto stake = ParseNumber(piece);
            if (!stake) return "error stakes needs numbers separated by commas";
            stakes.push_back(*stake);
        }
        settings_.stakes = stakes;
    } else {
        return std::nullopt;
    }
    return "ok";
}

std::optional<std::string> ControlCommands::FaultCommand(std::string_view command, std::string_view rest) {
    const auto number = ParseNumber(rest);
    if (command == "kill") return Kill();
    if (command == "garbage") {
        faults_.Add({Fault::Kind::Replace, 0, kGarbage, 0});
    } else if (command == "reply") {
        faults_.Add({Fault::Kind::Replace, 0, Unescape(rest), 0});
    } else if (command == "close") {
        faults_.Add({Fault::Kind::Close, 0, {}, 0});
    } else if (command == "delay") {
        if (!number || *number < 0) return "error delay needs milliseconds";
        faults_.Add({Fault::Kind::Delay, static_cast<int>(*number), {}, 0});
    } else if (command == "drop") {
        // A bare "drop" means one; "drop x" parses to nothing, becomes 0 and is refused.
        const int64_t count = rest.empty() ? 1 : number.value_or(0);
        if (count <= 0) return "error drop needs a count";
        // Each count adds one Drop fault, so "drop 3" silences the next three replies.
        for (int64_t i = 0; i < count; ++i) faults_.Add({Fault::Kind::Drop, 0, {}, 0});
    } else if (command == "split") {
        const auto pieces = SplitAt(rest, ' ');
        const auto at = ParseNumber(pieces.front());
        // Exactly two pieces are accepted: "split 10 200" sends the first 10 bytes at once and the
        // rest 200 ms later.
        const auto ms = pieces.size() == 2 ? ParseNumber(pieces[1]) : std::nullopt;
        if (!at || !ms || *at < 0 || *ms < 0) return "error split needs BYTES MS";
        faults_.Add({Fault::Kind::Split, static_cast<int>(*ms), {}, static_cast<size_t>(*at)});
    } else {
        return std::nullopt;
    }
    return "ok";
}

}  // namespace hostsim

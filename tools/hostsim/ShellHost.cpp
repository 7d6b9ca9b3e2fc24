/*
 * Answers space-separated shell lines: "DISPATCH <id>" is accepted only for kProgramId, and "CALL
 * <dispid> [argument]" is routed through Invoke to account actions. Results come back as "RESULT
 * <n>", and malformed lines or unknown dispids get an ERROR line.
 */
#include "ShellHost.h"

#include "TextCodec.h"

namespace hostsim {

int64_t ShellHost::Stake(int64_t index) const {
    const auto& stakes = settings_.stakes;
    // An index outside the stake table gives 0, so dispid 31 or 32 with a bad index takes nothing
    // and still returns 1.
    return index >= 0 && index < static_cast<int64_t>(stakes.size()) ? stakes[static_cast<size_t>(index)] : 0;
}

std::optional<int64_t> ShellHost::Invoke(int64_t dispid, int64_t argument) {
    switch (dispid) {
        case 1: accounts_.SetBank(accounts_.Bank() + argument); return 0;
        case 14: return accounts_.Bank();
        case 15: return accounts_.Credit();
        case 20: return Stake(argument);
        case 31: return accounts_.TakeFromCredit(Stake(argument)) ? 1 : 0;
        case 32: return accounts_.TakeFromBank(Stake(argument)) ? 1 : 0;
        case 39: return 0;
        // An argument of 0 moves the whole bank into the credit.
        case 43: return accounts_.MoveBankToCredit(argument == 0 ? accounts_.Bank() : argument) ? 1 : 0;
        default: return std::nullopt;
    }
}

std::optional<std::string> ShellHost::Answer(std::string_view request) {
    const auto words = SplitAt(request, ' ');
    if (words.size() == 2 && words[0] == "DISPATCH") {
        return words[1] == kProgramId ? "DISPATCH OK\n" : "ERROR no such interface\n";
    }
    const auto dispid = words.size() >= 2 ? ParseNumber(words[1]) : std::nullopt;
    // A missing argument counts as 0, so "CALL 15" returns the credit.
    const auto argument = words.size() == 3 ? ParseNumber(words[2]) : std::optional<int64_t>(0);
    // A missing or unparsable dispid or argument, a first word other than CALL, or more than three
    // words all give the same malformed error.
    if (words[0] != "CALL" || !dispid || !argument || words.size() > 3) return "ERROR malformed call\n";
    const auto result = Invoke(*dispid, *argument);
    if (!result) return "ERROR unknown dispid\n";
    return "RESULT " + std::to_string(*result) + "\n";
}

}  // namespace hostsim

// wyndale-recall: prints the last games of a terminal's recall record for an operator or an
// inspector: each game's start, every deal with its cards and the deck maker's best line, the
// answers, touches, stock turns, hints, round results, prize offers and payments, and its result.
// It reads the segment files with the game's own reader, so torn or damaged lines are skipped
// and counted, never guessed at.
//
//   wyndale-recall [--folder PATH] [--games N]

#include "game/recall/RecallReader.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kExitSuccess = 0;     // the games were printed
constexpr int kExitBadFolder = 1;   // the folder or a segment file cannot be read
constexpr int kExitBadUsage = 2;    // the arguments are wrong
// Ten games matches the default named in the usage text.
constexpr size_t kDefaultGames = 10;
constexpr int kEventColumn = 12;    // width of the event's name
constexpr const char* kDetailIndent = "                              ";  // lines under an event

constexpr const char* kUsage =
    "usage: wyndale-recall [--folder PATH] [--games N]\n"
    "Prints the last games of the terminal's recall record, oldest first.\n"
    "  --folder PATH  the variable folder holding the Recall-*.txt files (default: variable)\n"
    "  --games N      how many of the last games to print (default: 10)\n"
    "  --help         print this help\n"
    "Exit status: 0 printed, 1 the folder or a record file cannot be read, 2 bad usage.\n";

// The defaults here are what the tool uses when an option is not given; a repeated option keeps
// the last value given.
struct Options {
    std::string folder = "variable";  // where the record files are
    size_t games = kDefaultGames;     // how many of the last games
};

// The options, or nothing after printing why the arguments are wrong (or the help).
std::optional<Options> ParseArguments(int argc, char** argv, int& exitCode) {
    Options options;
    // Each error prints its reason and the usage to stderr, sets the exit code to 2 and ends
    // parsing; the lambda's nullopt converts to the empty result.
    const auto bad = [&](const std::string& why) {
        std::fprintf(stderr, "wyndale-recall: %s\n%s", why.c_str(), kUsage);
        exitCode = kExitBadUsage;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Help ends parsing at once with exit 0, so main prints nothing else and later arguments
        // are never checked.
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            exitCode = kExitSuccess;
            return std::nullopt;
        }
        // There are no positional arguments: anything other than these two options or help is an
        // error.
        const bool takesValue = argument == "--folder" || argument == "--games";
        if (!takesValue) return bad("unexpected argument '" + std::string(argument) + "'");
        if (i + 1 == argc) return bad(std::string(argument) + " needs a value");
        // The value is taken whatever it looks like, so "--folder --games" uses "--games" as the
        // folder; the increment keeps the loop from reading the value again.
        const std::string_view value = argv[++i];
        if (argument == "--folder") {
            options.folder = value;
            continue;
        }
        // Parsing into an unsigned size_t rejects a leading '-' or '+', and an overflowing number
        // gives an error. The end check rejects trailing text such as "5x", and zero is refused
        // after a successful parse.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.games);
        if (value.empty() || error != std::errc() || end != value.data() + value.size() || options.games == 0) {
            return bad("--games needs a whole number above 0");
        }
    }
    return options;
}

// A card by rank and suit: "A", "2".."10", "J", "Q", "K" and C, D, H or S, e.g. "10H".
std::string CardName(int64_t value) {
    static constexpr const char* kRanks[wyndale::kRanks] = {"A", "2", "3", "4", "5", "6", "7",
                                                            "8", "9", "10", "J", "Q", "K"};
    static constexpr char kSuits[] = {'C', 'D', 'H', 'S'};
    // A value outside the deal's card range is shown as "?" and the number, e.g. "?-1", instead of
    // indexing past the tables.
    if (value < 0 || value >= wyndale::kDealCards) return "?" + std::to_string(value);
    // Rank is the value modulo the rank count and suit is the quotient: with the thirteen ranks
    // above, 22 gives 22 % 13 = 9 ("10") and 22 / 13 = 1 ('D'), so "10D".
    return std::string(kRanks[value % wyndale::kRanks]) + kSuits[value / wyndale::kRanks];
}

// Names the cards from position first to last, both included, separated by single spaces; the text
// is empty when last is below first.
std::string CardsText(const wyndale::Deal& cards, int first, int last) {
    std::string text;
    for (int position = first; position <= last; ++position) {
        if (position > first) text += ' ';
        text += CardName(cards[position]);
    }
    return text;
}

std::string Thousands(int64_t value) {
    // FormatThousands takes a 32-bit value, so larger values are clamped first and print as the
    // nearest 32-bit limit rather than wrapping.
    return tavn::FormatThousands(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
}

// The record's value; "?" when it is missing.
std::string Value(const wyndale::RecallRecord& record, std::string_view name) {
    const auto text = record.Text(name);
    return text ? tavn::PrintableText(*text) : "?";
}

std::string NumberValue(const wyndale::RecallRecord& record, std::string_view name) {
    const auto number = record.Number(name);
    // A field that is not a number falls back to its raw text, or "?" when it is absent.
    return number ? Thousands(*number) : Value(record, name);
}

// The words of a value written with hyphens: "no-more-plays" reads "no more plays".
std::string Words(std::string text) {
    std::ranges::replace(text, '-', ' ');
    return text;
}

// Builds the one-line description printed after an event's name, picking its fields by event kind.
// Each field falls back to its text or "?", so a record missing fields still prints.
std::string Summary(const wyndale::RecallRecord& record) {
    namespace event = wyndale::recall_event;
    const auto value = [&](std::string_view name) { return Value(record, name); };
    const auto number = [&](std::string_view name) { return NumberValue(record, name); };
    const auto card = [&](std::string_view name) {
        const auto cardValue = record.Number(name);
        return cardValue ? CardName(*cardValue) : value(name);
    };
    const std::string_view name = record.event;
    if (name == event::kStart) {
        return "level " + value("level") + ", target " + number("target") + ", price " + number("price") + " pence";
    }
    if (name == event::kDeal) return "round " + value("round") + ", deck " + value("deck") + ", deal " + value("index");
    if (name == event::kDealAnswer || name == event::kPrizeAnswer) return value("answer");
    if (name == event::kTouch) {
        return "position " + value("position") + ", " + card("card") + ": " + value("result") + "; score " + number("score");
    }
    if (name == event::kStock) return "waste " + card("waste") + "; score " + number("score");
    if (name == event::kHint) return value("left") + " left";
    if (name == event::kRoundEnd) {
        return Words(value("ending")) + ", bonus " + number("bonus") + ", score " + number("score") + ": " +
               Words(value("outcome")) + ", next target " + number("next-target");
    }
    if (name == event::kPrizeOffer) return "step " + value("step") + ", " + number("amount") + " pence";
    if (name == event::kPaid) {
        return number("amount") + " pence, tickets " + number("tickets") +
               (record.Text("cashpot") == "yes" ? ", the cashpot" : "");
    }
    if (name == event::kEnd) return "score " + number("score") + ", rounds " + value("rounds");
    std::string fields;
    // An unrecognised event still shows every field as name=value, so nothing in the record is
    // hidden.
    for (const wyndale::RecallField& field : record.fields) fields += " " + tavn::PrintableText(field.name) + "=" + tavn::PrintableText(field.value);
    return "(not known to this tool)" + fields;
}

// The time of day of a record's "date T time" stamp.
std::string TimeOfDay(const std::string& stamp) {
    // Only the first 'T' splits the stamp; a stamp without one is printed whole.
    const size_t t = stamp.find('T');
    return tavn::PrintableText(t == std::string::npos ? stamp : stamp.substr(t + 1));
}

void PrintDeal(const wyndale::RecalledDeal& deal) {
    // When the deal's cards were not read whole, no partial cards or best line are printed.
    if (!deal.cardsRead) {
        std::printf("%scards not recorded whole\n", kDetailIndent);
        return;
    }
    // The first kTableauCards positions are the tableau and the rest, up to kDealCards - 1, are
    // the stock.
    std::printf("%stableau  %s\n", kDetailIndent, CardsText(deal.cards, 0, wyndale::kTableauCards - 1).c_str());
    std::printf("%sstock    %s\n", kDetailIndent,
                CardsText(deal.cards, wyndale::kTableauCards, wyndale::kDealCards - 1).c_str());
    std::printf("%sbest     %s\n", kDetailIndent, tavn::PrintableText(deal.bestLine).c_str());
}

void PrintResult(const wyndale::RecalledGame& game) {
    if (game.ended) {
        std::printf("  Result: score %s, rounds %d, paid %s pence, tickets %s\n",
                    Thousands(game.finalScore).c_str(), game.rounds, Thousands(game.paid).c_str(),
                    Thousands(game.tickets).c_str());
    } else {
        std::printf("  Result: no end on record (the game was cut off, or is still being played)\n");
    }
    if (game.missingRecords > 0) std::printf("  %d record(s) of this game were lost to damage\n", game.missingRecords);
}

void PrintGame(const wyndale::RecalledGame& game) {
    std::string started = game.started ? tavn::PrintableText(game.startedAt) : "(no start on record)";
    // Every 'T' becomes a space, so a "dateTtime" stamp reads "date time".
    std::ranges::replace(started, 'T', ' ');
    std::printf("Game %llu, started %s\n", static_cast<unsigned long long>(game.number), started.c_str());
    // Deal records and game.deals are paired in order. The size check lets any deal record beyond
    // the recalled deals print its summary line without cards.
    size_t deal = 0;
    for (const wyndale::RecallRecord& record : game.records) {
        // The time is padded to 12 columns and the event name to kEventColumn, so the summaries
        // line up.
        std::printf("  %-12s  %-*s %s\n", TimeOfDay(record.time).c_str(), kEventColumn, tavn::PrintableText(record.event).c_str(),
                    Summary(record).c_str());
        if (record.event == wyndale::recall_event::kDeal && deal < game.deals.size()) PrintDeal(game.deals[deal++]);
    }
    PrintResult(game);
}

int PrintRecall(const Options& options) {
    std::string error;
    // The reader is given the number of games to keep; on failure it leaves its reason in error
    // and returns nothing.
    const auto reading = wyndale::ReadGameRecall(options.folder, options.games, &error);
    if (!reading) {
        std::fprintf(stderr, "wyndale-recall: %s\n", error.c_str());
        return kExitBadFolder;
    }
    if (reading->games.empty()) std::printf("No games on record in %s\n", tavn::PrintableText(options.folder).c_str());
    for (size_t i = 0; i < reading->games.size(); ++i) {
        // A blank line separates games but does not come before the first one.
        if (i > 0) std::printf("\n");
        PrintGame(reading->games[i]);
    }
    if (reading->damagedLines > 0) {
        std::printf("\n%d torn or damaged line(s) were skipped\n", reading->damagedLines);
    }
    // Segments that could not be read are reported after the games that could be. They still make
    // the exit status 1, even though some games were printed.
    for (const std::string& name : reading->unreadableSegments) {
        std::fprintf(stderr, "wyndale-recall: cannot read %s; its games are not shown\n", tavn::PrintableText(name).c_str());
    }
    return reading->unreadableSegments.empty() ? kExitSuccess : kExitBadFolder;
}

}  // namespace

int main(int argc, char** argv) {
    // ParseArguments sets the exit code only when it returns no options, so success starts as the
    // default.
    int exitCode = kExitSuccess;
    const auto options = ParseArguments(argc, argv, exitCode);
    if (!options) return exitCode;
    return PrintRecall(*options);
}

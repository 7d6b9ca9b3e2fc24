/*
 * Turns the command line into SimulatorOptions through a table of rules. Each rule gives an
 * option's name, whether a value follows, and a function that sets fields and returns an error
 * text or an empty string. Parse starts from defaults (the stake table, the registry folder and
 * the library socket) and applies the options in order, so a repeated option's last value wins. It
 * stops at the first error and requires --protocol unless --help is given. The protocol table maps
 * each name to its kind and TCP port, and it also answers ProtocolName and ProtocolPort.
 */
#include "SimulatorOptions.h"

#include "RuntimePaths.h"
#include "TextCodec.h"


namespace hostsim {
namespace {

// Parsed by ParseStakes on each Parse, which dereferences the result, so this text must stay a
// valid list.
constexpr const char* kDefaultStakes = "50,100,200,500,1000";

struct ProtocolEntry {
    const char* name;
    ProtocolKind kind;
    uint16_t port;
};
// Port 0 marks the protocols served on a local socket; itbox and open share 6667.
constexpr ProtocolEntry kProtocols[] = {{"itbox", ProtocolKind::Itbox, 6667},
                                        {"open", ProtocolKind::Open, 6667},
                                        {"words", ProtocolKind::Words, 7475},
                                        {"shell", ProtocolKind::Shell, 0},
                                        {"library", ProtocolKind::Library, 0}};

// Fails as a whole if any piece is not a number. An empty text, "50,,100" or a trailing comma all
// give nothing, since SplitAt keeps empty pieces and ParseNumber rejects them. Negative stakes
// pass.
std::optional<std::vector<int64_t>> ParseStakes(const std::string& text) {
    std::vector<int64_t> stakes;
    for (const std::string& piece : SplitAt(text, ',')) {
        const auto stake = ParseNumber(piece);
        if (!stake) return std::nullopt;
        stakes.push_back(*stake);
    }
    return stakes;
}

// One command-line option: its name, whether a value follows, and how it sets the options (the
// reason when the value is wrong, else empty).
struct OptionRule {
    const char* name;
    bool takesValue;
    // Called with an empty string for options that take no value.
    std::string (*apply)(SimulatorOptions& options, const std::string& value);
};

// Stores the number in the field, or names what is wrong.
std::string SetNumber(int64_t& field, const std::string& value, const char* option) {
    // On error the field keeps its earlier value.
    const auto number = ParseNumber(value);
    if (!number) return std::string(option) + " needs a number";
    field = *number;
    return "";
}

using Options = SimulatorOptions;
using Value = const std::string&;

// clang-format off
constexpr OptionRule kRules[] = {
    {"--help", false, [](Options& o, Value) -> std::string { o.help = true; return {}; }},
    {"--quiet", false, [](Options& o, Value) -> std::string { o.quiet = true; return {}; }},
    {"--extended", false, [](Options& o, Value) -> std::string { o.settings.extended = true; return {}; }},
    {"--protocol", true, [](Options& o, Value v) -> std::string {
         // Names are matched exactly and case-sensitively.
         for (const ProtocolEntry& entry : kProtocols) {
             if (v == entry.name) {
                 o.protocol = entry.kind;
                 return {};
             }
         }
         return "unknown protocol " + v;
     }},
    {"--credit", true, [](Options& o, Value v) { return SetNumber(o.credit, v, "--credit"); }},
    {"--bank", true, [](Options& o, Value v) { return SetNumber(o.bank, v, "--bank"); }},
    {"--trail", true, [](Options& o, Value v) { return SetNumber(o.settings.trail, v, "--trail"); }},
    {"--stakes", true, [](Options& o, Value v) -> std::string {
         // E.g. "50,100" sets {50, 100}; "50,x" is refused, and the table keeps its earlier
         // entries.
         const auto stakes = ParseStakes(v);
         if (!stakes) return "--stakes needs numbers separated by commas";
         o.settings.stakes = *stakes;
         return {};
     }},
    {"--ledger", true, [](Options& o, Value v) -> std::string { o.ledger = v; return {}; }},
    {"--control", true, [](Options& o, Value v) -> std::string { o.control = v; return {}; }},
    {"--golden-ticket", true, [](Options& o, Value v) -> std::string { o.settings.goldenTicket = v; return {}; }},
    {"--ticket", true, [](Options& o, Value v) -> std::string { o.settings.ticketAllowed = v; return {}; }},
    {"--registry", true, [](Options& o, Value v) -> std::string { o.registry = v; return {}; }},
    {"--library-socket", true, [](Options& o, Value v) -> std::string { o.librarySocket = v; return {}; }},
    {"--variable-path", true, [](Options& o, Value v) -> std::string { o.settings.variablePath = v; return {}; }},
};
// clang-format on

const OptionRule* FindRule(const std::string& name) {
    // Exact match only, so a form such as --credit=5 is an unknown option.
    for (const OptionRule& rule : kRules) {
        if (name == rule.name) return &rule;
    }
    return nullptr;
}

}  // namespace

const char* SimulatorOptions::Usage() {
    return "usage: wyndale-hostsim --protocol itbox|open|words|shell|library [options]\n"
           "\n"
           "A host platform for the game: it holds the credit and the bank and answers the game's\n"
           "requests. itbox and open listen on 127.0.0.1:6667, words on 127.0.0.1:7475; shell serves\n"
           "the dispatch service registered as ClientShell.ClientShellInterface3; library answers\n"
           "libwgpcomm.so. Prints \"ready\" on standard output once it listens.\n"
           "\n"
           "  --credit N            starting credit in pence (0)\n"
           "  --bank N              starting bank in pence (0)\n"
           "  --ledger FILE         append one line per request and per change of credit or bank\n"
           "  --control PATH        also take control commands on a local socket at PATH\n"
           "  --quiet               do not echo ledger lines on standard error\n"
           "  --extended            open: acknowledge the extended handshake (XINI)\n"
           "  --golden-ticket TEXT  open: XINI item 3, the golden ticket game (0)\n"
           "  --trail N             open: the golden ticket trail count in XGET and XUSE (0)\n"
           "  --ticket TEXT         open: XUSE item 10, a ticket allowed in the coming game (0)\n"
           "  --stakes LIST         shell: the stake table in pence (50,100,200,500,1000)\n"
           "  --registry DIR        shell: the registration folder ($TAVN_DISPATCH_REGISTRY, else\n"
           "                        $XDG_RUNTIME_DIR/tavn-dispatch, else /tmp/tavn-dispatch-UID)\n"
           "  --library-socket PATH library: where libwgpcomm.so connects ($WGPCOMM_SOCKET, else\n"
           "                        $XDG_RUNTIME_DIR/wgpcomm.sock, else /tmp/wgpcomm-UID.sock)\n"
           "  --variable-path TEXT  library: the variable path it names (variable)\n"
           "  --help                show this text\n"
           "\n"
           "Control commands, one per line on standard input or the control socket (answer: a line\n"
           "starting ok or error); type help for the list.\n";
}

std::optional<SimulatorOptions> SimulatorOptions::Parse(int argc, char** argv, std::string& error) {
    SimulatorOptions options;
    // Defaults are set before the loop, so options override them.
    options.settings.stakes = *ParseStakes(kDefaultStakes);
    options.registry = DefaultRegistryFolder();
    options.librarySocket = DefaultLibrarySocket();
    bool protocolGiven = false;
    // The loop ends at the first error, leaving later arguments unread.
    for (int i = 1; i < argc && error.empty(); ++i) {
        const std::string name = argv[i];
        const OptionRule* rule = FindRule(name);
        if (rule == nullptr) {
            error = "unknown option " + name;
        } else if (rule->takesValue && i + 1 >= argc) {
            error = "missing value after " + name;
        } else {
            // The next argument is always taken as the value, even one starting with --: "--ledger
            // --quiet" sets the ledger file to "--quiet".
            error = rule->apply(options, rule->takesValue ? argv[++i] : "");
            protocolGiven = protocolGiven || name == "--protocol";
        }
    }
    // --help lifts the --protocol requirement, so "--help" alone parses.
    if (error.empty() && !protocolGiven && !options.help) error = "--protocol is required";
    if (!error.empty()) return std::nullopt;
    return options;
}

const char* ProtocolName(ProtocolKind protocol) {
    for (const ProtocolEntry& entry : kProtocols) {
        if (entry.kind == protocol) return entry.name;
    }
    // Reached only for a kind missing from the table.
    return "?";
}

uint16_t ProtocolPort(ProtocolKind protocol) {
    for (const ProtocolEntry& entry : kProtocols) {
        if (entry.kind == protocol) return entry.port;
    }
    return 0;
}

}  // namespace hostsim

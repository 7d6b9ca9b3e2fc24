#include "SimulatorOptions.h"

#include "RuntimePaths.h"
#include "TextCodec.h"

#include <cstring>

namespace hostsim {
namespace {

constexpr const char* kDefaultStakes = "50,100,200,500,1000";

struct ProtocolEntry {
    const char* name;
    ProtocolKind kind;
    uint16_t port;
};
constexpr ProtocolEntry kProtocols[] = {
    {"itbox", ProtocolKind::Itbox, 6667}, {"open", ProtocolKind::Open, 6667},  {"words", ProtocolKind::Words, 7475},
    {"shell", ProtocolKind::Shell, 0},    {"library", ProtocolKind::Library, 0}};

std::optional<std::vector<int64_t>> ParseStakes(const std::string& text) {
    std::vector<int64_t> stakes;
    for (const std::string& piece : SplitAt(text, ',')) {
        const auto stake = ParseNumber(piece);
        if (!stake) return std::nullopt;
        stakes.push_back(*stake);
    }
    return stakes;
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
    options.settings.stakes = *ParseStakes(kDefaultStakes);
    options.registry = DefaultRegistryFolder();
    options.librarySocket = DefaultLibrarySocket();
    bool protocolGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool flag = option == "--help" || option == "--quiet" || option == "--extended";
        if (!flag && i + 1 >= argc) {
            error = "missing value after " + option;
            return std::nullopt;
        }
        const std::string value = flag ? "" : argv[++i];
        const auto number = ParseNumber(value);
        if (option == "--help") {
            options.help = true;
        } else if (option == "--quiet") {
            options.quiet = true;
        } else if (option == "--extended") {
            options.settings.extended = true;
        } else if (option == "--protocol") {
            protocolGiven = false;
            for (const ProtocolEntry& entry : kProtocols) {
                if (value == entry.name) {
                    options.protocol = entry.kind;
                    protocolGiven = true;
                }
            }
            if (!protocolGiven) error = "unknown protocol " + value;
        } else if (option == "--credit" || option == "--bank" || option == "--trail") {
            if (!number) error = option + " needs a number";
            (option == "--credit" ? options.credit : option == "--bank" ? options.bank : options.settings.trail) =
                number.value_or(0);
        } else if (option == "--stakes") {
            const auto stakes = ParseStakes(value);
            if (!stakes) error = "--stakes needs numbers separated by commas";
            options.settings.stakes = stakes.value_or(std::vector<int64_t>{});
        } else if (option == "--ledger") {
            options.ledger = value;
        } else if (option == "--control") {
            options.control = value;
        } else if (option == "--golden-ticket") {
            options.settings.goldenTicket = value;
        } else if (option == "--ticket") {
            options.settings.ticketAllowed = value;
        } else if (option == "--registry") {
            options.registry = value;
        } else if (option == "--library-socket") {
            options.librarySocket = value;
        } else if (option == "--variable-path") {
            options.settings.variablePath = value;
        } else {
            error = "unknown option " + option;
        }
        if (!error.empty()) return std::nullopt;
    }
    if (!protocolGiven && !options.help) {
        error = "--protocol is required";
        return std::nullopt;
    }
    return options;
}

const char* ProtocolName(ProtocolKind protocol) {
    for (const ProtocolEntry& entry : kProtocols) {
        if (entry.kind == protocol) return entry.name;
    }
    return "?";
}

uint16_t ProtocolPort(ProtocolKind protocol) {
    for (const ProtocolEntry& entry : kProtocols) {
        if (entry.kind == protocol) return entry.port;
    }
    return 0;
}

}  // namespace hostsim

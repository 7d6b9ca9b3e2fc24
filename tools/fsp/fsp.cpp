// wyndale-fsp: the archive tool of the media kit and the operators. Makes RAR 5 archives of files
// (members stored, data encrypted with a password, optionally the headers too) and lists, tests
// and extracts them through the engine's own RAR library, so what it accepts the game reads.
//
//   wyndale-fsp create [-p PASSWORD] [-H] [-C DIR] ARCHIVE FILE...
//   wyndale-fsp list|test [-p PASSWORD] ARCHIVE
//   wyndale-fsp extract [-p PASSWORD] [-C DIR] ARCHIVE [MEMBER...]

#include "sys/FileIo.h"
#include "sys/rar/RarLibrary.h"
#include "sys/rar/RarResult.h"
#include "sys/rar/RarWriter.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tavn::sys::rar;

constexpr int kExitSuccess = 0;   // everything asked was done
constexpr int kExitFailure = 1;   // a file or member could not be read, checked or written
constexpr int kExitBadUsage = 2;  // the arguments are wrong
constexpr uint64_t kMaxMemberBytes = 1ull << 30;  // larger files are not put in archives

constexpr const char* kUsage =
    "usage: wyndale-fsp COMMAND [OPTIONS] ARCHIVE [NAMES...]\n"
    "Makes and reads the game's media archives (RAR 5, members stored).\n"
    "Commands:\n"
    "  create ARCHIVE FILE...       archive the files; a folder adds everything inside it\n"
    "  list ARCHIVE                 print each member's size, kind and name\n"
    "  test ARCHIVE                 read every member and check its checksum\n"
    "  extract ARCHIVE [MEMBER...]  write the members (all when none is named) to files\n"
    "Options:\n"
    "  -p, --password TEXT          the password; create encrypts the members' data with it\n"
    "  --password-file PATH         the password is the first line of the file\n"
    "  -H, --encrypt-headers        create: encrypt the headers and names too (needs a password)\n"
    "  -C, --directory DIR          create: names are relative to DIR and files are read from it;\n"
    "                               extract: write into DIR\n"
    "  --kdf-count N                create: 2^N key derivation rounds (default %d, at most %d)\n"
    "  --comment TEXT               create: the archive comment\n"
    "  --help                       print this help\n"
    "Exit status: 0 done, 1 a file or member failed or the archive is damaged, 2 bad usage.\n";

struct Options {
    std::string command;                  // create, list, test or extract
    std::string archive;                  // the archive file
    std::vector<std::string> names;       // files to add or members to extract
    std::string password;                 // empty: none
    bool encryptHeaders = false;          // create: headers encrypted too
    std::string directory;                // create: base of names; extract: destination
    uint8_t kdfLog2 = kDefaultKdfLog2;    // create: rounds
    std::string comment;                  // create: archive comment
};

void PrintUsage(std::FILE* stream) { std::fprintf(stream, kUsage, kDefaultKdfLog2, kHighestKdfLog2); }

// The name as printed: control characters (C0, DEL, and C1 as UTF-8 writes them) and backslashes
// escaped as \xNN, so that a stored name can neither move the terminal's cursor nor fake a line.
std::string Printable(std::string_view name) {
    std::string text;
    for (size_t index = 0; index < name.size(); ++index) {
        const auto byte = static_cast<unsigned char>(name[index]);
        const auto next = index + 1 < name.size() ? static_cast<unsigned char>(name[index + 1]) : 0;
        const bool c1 = byte == 0xC2 && next >= 0x80 && next <= 0x9F;
        if (byte >= 0x20 && byte != 0x7F && byte != '\\' && !c1) {
            text += static_cast<char>(byte);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        text += escaped;
        if (c1) {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", next);
            text += escaped;
            ++index;
        }
    }
    return text;
}

// A member name that stays inside the destination: relative, no "..", no empty parts.
bool SafeMemberPath(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(name)) {
        if (part == ".." || part == "." || part.empty()) return false;
    }
    return name.back() != '/';
}

bool ReadPasswordFile(const std::string& path, std::string& password) {
    const auto text = tavn::sys::ReadFileBytes(path, 4096);
    if (!text) return false;
    password.assign(text->begin(), text->end());
    password = password.substr(0, password.find_first_of("\r\n"));
    return true;
}

// Reads the arguments; false with a message on bad usage.
bool ParseArguments(int argc, char** argv, Options& options, bool& help) {
    std::vector<std::string> positional;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        auto value = [&](std::string& out) {
            if (index + 1 >= argc) return false;
            out = argv[++index];
            return true;
        };
        std::string text;
        if (argument == "--help" || argument == "-h") help = true;
        else if (argument == "-p" || argument == "--password") { if (!value(options.password)) return false; }
        else if (argument == "--password-file") {
            if (!value(text) || !ReadPasswordFile(text, options.password)) return false;
        }
        else if (argument == "-H" || argument == "--encrypt-headers") options.encryptHeaders = true;
        else if (argument == "-C" || argument == "--directory") { if (!value(options.directory)) return false; }
        else if (argument == "--comment") { if (!value(options.comment)) return false; }
        else if (argument == "--kdf-count") {
            if (!value(text) || text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
            const int count = std::stoi(text);
            if (count > kHighestKdfLog2) return false;
            options.kdfLog2 = static_cast<uint8_t>(count);
        }
        else if (argument.size() > 1 && argument[0] == '-') return false;
        else positional.push_back(argument);
    }
    if (help) return true;
    if (positional.size() < 2) return false;
    options.command = positional[0];
    options.archive = positional[1];
    options.names.assign(positional.begin() + 2, positional.end());
    const bool known = options.command == "create" || options.command == "list" || options.command == "test" ||
                       options.command == "extract";
    if (!known || (options.command == "create" && options.names.empty())) return false;
    return !(options.encryptHeaders && options.password.empty());
}

// The folder named by -C, or the working directory: create's base of names, extract's destination.
fs::path BaseFolder(const Options& options) {
    return options.directory.empty() ? fs::path(".") : fs::path(options.directory);
}

// --- create -----------------------------------------------------------------------------------

struct Source {
    std::string name;  // member name, "/" between folders
    fs::path path;     // where the bytes are read from
};

// The file's member name: relative to the base, "/" between folders, "." parts dropped; false
// with a message when the name would be absolute or lead out of the base, which extract refuses.
bool AddSource(const fs::path& relative, const fs::path& path, std::vector<Source>& sources) {
    const std::string name = relative.lexically_normal().generic_string();
    if (!SafeMemberPath(name)) {
        std::fprintf(stderr, "wyndale-fsp: %s: absolute or outside the folder, not added\n", Printable(name).c_str());
        return false;
    }
    sources.push_back({name, path});
    return true;
}

// The files named, folders expanded in name order; false when one does not exist or names an
// unsafe member.
bool CollectSources(const Options& options, std::vector<Source>& sources) {
    const fs::path base = BaseFolder(options);
    for (const std::string& name : options.names) {
        const fs::path path = base / name;
        std::error_code error;
        if (fs::is_regular_file(path, error)) {
            if (!AddSource(name, path, sources)) return false;
        } else if (fs::is_directory(path, error)) {
            std::vector<Source> inside;
            for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
                if (entry.is_regular_file() && !AddSource(entry.path().lexically_relative(base), entry.path(), inside))
                    return false;
            }
            std::sort(inside.begin(), inside.end(), [](const Source& a, const Source& b) { return a.name < b.name; });
            sources.insert(sources.end(), inside.begin(), inside.end());
        } else {
            std::fprintf(stderr, "wyndale-fsp: %s: no such file or folder\n", Printable(path.string()).c_str());
            return false;
        }
    }
    return true;
}

int Create(const Options& options) {
    std::vector<Source> sources;
    if (!CollectSources(options, sources)) return kExitFailure;
    RarWriter writer(RarWriteOptions{options.password, options.encryptHeaders, options.kdfLog2, options.comment});
    if (!writer.Ready()) {
        std::fprintf(stderr, "wyndale-fsp: cannot start the archive\n");
        return kExitFailure;
    }
    for (const Source& source : sources) {
        const auto size = tavn::sys::FileSize(source.path.string());
        const auto bytes = size && *size <= kMaxMemberBytes ? tavn::sys::ReadFileBytes(source.path.string(), kMaxMemberBytes)
                                                            : std::nullopt;
        if (!bytes || bytes->size() != *size || !writer.Add(source.name, *bytes)) {
            std::fprintf(stderr, "wyndale-fsp: %s: cannot add\n", Printable(source.path.string()).c_str());
            return kExitFailure;
        }
    }
    if (!writer.WriteTo(options.archive)) {
        std::fprintf(stderr, "wyndale-fsp: %s: cannot write\n", options.archive.c_str());
        return kExitFailure;
    }
    std::printf("%zu members written to %s\n", sources.size(), options.archive.c_str());
    return kExitSuccess;
}

// --- reading ----------------------------------------------------------------------------------

struct Reading {
    const std::string* password = nullptr;  // answer to password requests
    std::vector<uint8_t>* sink = nullptr;   // where member bytes go; none: dropped
};

int ReadingCallback(unsigned message, intptr_t userValue, intptr_t first, intptr_t second) {
    auto* reading = reinterpret_cast<Reading*>(userValue);
    if (message == kRarProcessData && reading->sink) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(first);
        reading->sink->insert(reading->sink->end(), bytes, bytes + second);
    } else if (message == kRarNeedPassword) {
        if (reading->password->empty()) return kRarCallbackStop;
        const size_t length = std::min(reading->password->size(), static_cast<size_t>(second) - 1);
        std::memcpy(reinterpret_cast<char*>(first), reading->password->data(), length);
        reinterpret_cast<char*>(first)[length] = '\0';
    }
    return 0;
}

// Writes the member in place of any older file; made durable with the others once all are written.
bool WriteMember(const Options& options, const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!SafeMemberPath(name)) {
        std::fprintf(stderr, "wyndale-fsp: %s: unsafe name, not extracted\n", Printable(name).c_str());
        return false;
    }
    const fs::path path = BaseFolder(options) / name;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (!tavn::sys::WriteFileAtomically(path.string(), bytes, tavn::sys::Flush::Deferred)) {
        std::fprintf(stderr, "wyndale-fsp: %s: cannot write\n", Printable(path.string()).c_str());
        return false;
    }
    return true;
}

void PrintListing(const RarHeaderData& header) {
    const std::string kind = header.flags & kRarEntryDirectory ? "folder"
                             : header.method == 0            ? "stored"
                                                             : "method " + std::to_string(header.method);
    std::printf("%12" PRIu64 "  %-8s  %-9s  %s\n", header.unpackedSize, kind.c_str(),
                header.flags & kRarEntryEncrypted ? "encrypted" : "plain", Printable(header.fileName).c_str());
}

// Walks the archive doing the command to each member.
int Walk(const Options& options) {
    RarOpenArchiveData data;
    data.archiveName = options.archive.c_str();
    data.openMode = options.command == "list" ? kRarOpenList : kRarOpenExtract;
    RarArchiveHandle handle(RAROpenArchiveEx(&data));
    if (!handle) {
        std::fprintf(stderr, "wyndale-fsp: %s: %s\n", Printable(options.archive).c_str(),
                     RarResultText(static_cast<int>(data.openResult)));
        return kExitFailure;
    }
    std::vector<uint8_t> bytes;
    Reading reading{&options.password, &bytes};
    RARSetCallback(handle.get(), ReadingCallback, reinterpret_cast<intptr_t>(&reading));
    std::vector<std::string> wanted = options.names;
    size_t members = 0, failed = 0, written = 0;
    RarHeaderData header;
    int result = kRarSuccess;
    while ((result = RARReadHeader(handle.get(), &header)) == kRarSuccess) {
        const std::string name = header.fileName;
        const auto named = std::find(wanted.begin(), wanted.end(), name);
        const bool chosen = options.command != "extract" || options.names.empty() || named != wanted.end();
        if (options.command == "list" || !chosen || (header.flags & kRarEntryDirectory)) {
            if (options.command == "list") PrintListing(header);
            RARProcessFile(handle.get(), kRarSkip, nullptr, nullptr);
            continue;
        }
        if (named != wanted.end()) wanted.erase(named);
        ++members;
        bytes.clear();
        const int processed = RARProcessFile(handle.get(), kRarTest, nullptr, nullptr);
        bool good = processed == kRarSuccess;
        if (good && options.command == "extract") {
            good = WriteMember(options, name, bytes);
            written += good ? 1 : 0;
        }
        if (!good) ++failed;
        if (options.command == "test" || processed != kRarSuccess)
            std::printf("%-6s  %s%s%s\n", good ? "OK" : "FAILED", Printable(name).c_str(), good ? "" : ": ",
                        good ? "" : RarResultText(processed));
    }
    if (result != kRarEndArchive) {
        std::fprintf(stderr, "wyndale-fsp: %s: %s\n", Printable(options.archive).c_str(), RarResultText(result));
        ++failed;
    }
    for (const std::string& missing : wanted) {
        std::fprintf(stderr, "wyndale-fsp: %s: no such member\n", Printable(missing).c_str());
        ++failed;
    }
    const std::string destination = BaseFolder(options).string();
    if (written > 0 && !tavn::sys::SyncFileSystem(destination)) {
        std::fprintf(stderr, "wyndale-fsp: %s: cannot flush to disk\n", Printable(destination).c_str());
        ++failed;
    }
    if (options.command == "test") std::printf("%zu members tested, %zu failed\n", members, failed);
    return failed == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    bool help = false;
    if (!ParseArguments(argc, argv, options, help)) {
        PrintUsage(stderr);
        return kExitBadUsage;
    }
    if (help) {
        PrintUsage(stdout);
        return kExitSuccess;
    }
    return options.command == "create" ? Create(options) : Walk(options);
}

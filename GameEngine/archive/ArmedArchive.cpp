#include "archive/ArmedArchive.h"

#include <cstring>

namespace tavn {
namespace {

// The module's state: the armed archive and the locks around it.
struct ArmedState {
    std::mutex mutex;             // guards armed against torn reads
    ArmedArchive armed;           // the state itself
    std::recursive_mutex files;   // held around resolve-and-open
};

ArmedState& State() {
    static ArmedState state;
    return state;
}

std::string Kept(const char* text) { return std::string(text, strnlen(text, ArmedArchive::kMaxText)); }

}  // namespace

ArmedArchive CurrentArmedArchive() {
    std::lock_guard lock(State().mutex);
    return State().armed;
}

std::recursive_mutex& MediaFileLock() { return State().files; }

}  // namespace tavn

void CReadFile_SetRARArchiveFilenameAndPassword(const char* archive, const char* password) {
    tavn::ArmedArchive armed;
    if (archive) {
        armed.armed = true;
        armed.archive = tavn::Kept(archive);
        if (password) armed.password = tavn::Kept(password);
    }
    std::lock_guard lock(tavn::State().mutex);
    tavn::State().armed = std::move(armed);
}

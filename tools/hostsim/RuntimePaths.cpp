/*
 * Chooses the default registry folder and library socket path. Each one takes its own environment
 * variable first, then a path under XDG_RUNTIME_DIR, then a path under /tmp that holds the user
 * id.
 */
#include "RuntimePaths.h"

#include <unistd.h>

#include <cstdlib>

namespace hostsim {
namespace {

// The variable's value, or nothing when it is unset or empty.
const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so it falls through to the next choice rather than giving
    // an empty path.
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::string DefaultRegistryFolder() {
    if (const char* folder = Variable("TAVN_DISPATCH_REGISTRY")) return folder;
    if (const char* runtime = Variable("XDG_RUNTIME_DIR")) return std::string(runtime) + "/tavn-dispatch";
    // The user id keeps different users' folders apart under the shared /tmp.
    return "/tmp/tavn-dispatch-" + std::to_string(::getuid());
}

std::string DefaultLibrarySocket() {
    if (const char* path = Variable("WGPCOMM_SOCKET")) return path;
    if (const char* runtime = Variable("XDG_RUNTIME_DIR")) return std::string(runtime) + "/wgpcomm.sock";
    return "/tmp/wgpcomm-" + std::to_string(::getuid()) + ".sock";
}

}  // namespace hostsim

// Where the simulator and the platform library meet when nobody says otherwise. The game's
// dispatch client looks for registrations in the same folder by the same rule.
#pragma once

#include <string>

namespace hostsim {

// $TAVN_DISPATCH_REGISTRY, else $XDG_RUNTIME_DIR/tavn-dispatch, else /tmp/tavn-dispatch-<user id>.
std::string DefaultRegistryFolder();

// $WGPCOMM_SOCKET, else $XDG_RUNTIME_DIR/wgpcomm.sock, else /tmp/wgpcomm-<user id>.sock.
std::string DefaultLibrarySocket();

}  // namespace hostsim

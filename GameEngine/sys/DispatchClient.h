// The client of the local dispatch service, which stands in on this host for an automation
// object that another program keeps running. The service registers itself by writing a file named
// after its program identifier into the registration folder; the file's first line is the path of
// the local socket it listens on. The folder is $TAVN_DISPATCH_REGISTRY, else
// $XDG_RUNTIME_DIR/tavn-dispatch, else /tmp/tavn-dispatch-<user id>. The service holds the money,
// so it is trusted only when the folder and the file belong to this user (or root) and nobody
// else may write them, and when the process answering at the socket runs as this user or root.
//
// The exchange is one line each way:
//   "DISPATCH <program id>\n"                     -> "DISPATCH OK\n"     (the dispatch interface)
//   "CALL <dispid>\n" or "CALL <dispid> <arg>\n"  -> "RESULT <value>\n"  (one 32-bit result)
// Anything else in reply (an "ERROR ..." line included) is a failed call.
#pragma once

#include "sys/StreamSocket.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavn::sys {

class DispatchClient {
public:
    enum class Connection {
        Connected,       // the dispatch interface is ready for calls
        NoClass,         // nothing is registered under the program identifier
        NoActiveObject,  // registered, but no running service answers at its socket
        NoDispatch,      // the running service did not hand out its dispatch interface
    };

    // Why a call gave no result.
    enum class CallFailure {
        NotSent,  // the request never left
        NoReply,  // the request was sent; no reply came in time, or the connection ended
        Refused,  // the service answered with something other than a result
    };

    static constexpr const char* kRegistryVariable = "TAVN_DISPATCH_REGISTRY";

    static std::string RegistryFolder();  // where services register

    // Finds the service registered under the program identifier and asks it for its dispatch
    // interface, waiting at most waitMs for the answer.
    Connection Connect(const std::string& programId, int waitMs);

    // Calls the method by its DISPID with no argument or one, waiting at most waitMs for the
    // result. Nothing when the call failed; the failure, when asked for, says how.
    std::optional<int32_t> Call(int dispid, std::optional<int32_t> argument, int waitMs,
                                CallFailure* failure = nullptr);

    bool Connected() const { return socket_.IsOpen(); }

private:
    // One line each way; sent tells whether the request left.
    std::optional<std::string> Exchange(const std::string& request, int waitMs, bool* sent = nullptr);

    StreamSocket socket_;  // connection to the running service
};

}  // namespace tavn::sys

// Test helper: walks a RAR archive through the library's five calls, as the engine's readers do,
// and records every header, every result and every byte the callback received.
#pragma once

#include "sys/rar/RarLibrary.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tavn::test {

struct RarMember {
    std::string name;                    // as the header gives it
    sys::rar::RarHeaderData header;      // the whole header record
    int result = -1;                     // of the process call
    std::vector<uint8_t> bytes;          // delivered through the callback
};

struct RarWalkResult {
    int openResult = -1;                 // of the open call
    std::vector<RarMember> members;      // in archive order
    int endResult = -1;                  // the header result that ended the walk
    int passwordRequests = 0;            // times the callback was asked for the password
    std::string comment;                 // from the comment buffer
    unsigned commentState = 0;           // as the open record gives it
    unsigned archiveFlags = 0;           // as the open record gives it
};

struct RarWalkOptions {
    std::optional<std::string> password; // what the callback answers; nothing: it stops
    int operation = sys::rar::kRarTest;  // what to do with each member
    unsigned commentBufferSize = 0;      // 0: no comment buffer
    unsigned openMode = sys::rar::kRarOpenExtract;
};

namespace rar_walk_detail {

struct CallbackState {
    const RarWalkOptions* options = nullptr;  // the answers
    std::vector<uint8_t>* sink = nullptr;     // the member being tested
    int passwordRequests = 0;                 // count of message 2
};

inline int Callback(unsigned message, intptr_t userValue, intptr_t first, intptr_t second) {
    auto* state = reinterpret_cast<CallbackState*>(userValue);
    if (message == sys::rar::kRarProcessData) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(first);
        state->sink->insert(state->sink->end(), bytes, bytes + second);
        return 0;
    }
    if (message == sys::rar::kRarNeedPassword) {
        ++state->passwordRequests;
        if (!state->options->password) return sys::rar::kRarCallbackStop;
        const std::string& password = *state->options->password;
        const size_t length = std::min(password.size(), static_cast<size_t>(second) - 1);
        std::memcpy(reinterpret_cast<char*>(first), password.data(), length);
        reinterpret_cast<char*>(first)[length] = '\0';
    }
    return 0;
}

inline RarWalkResult Walk(sys::rar::RarOpenArchiveData data, const RarWalkOptions& options) {
    RarWalkResult walk;
    std::vector<char> comment(options.commentBufferSize + 1, '\0');
    data.openMode = options.openMode;
    data.commentBuffer = options.commentBufferSize ? comment.data() : nullptr;
    data.commentBufferSize = options.commentBufferSize;
    sys::rar::RarArchiveHandle handle(sys::rar::RAROpenArchiveEx(&data));
    walk.openResult = static_cast<int>(data.openResult);
    walk.commentState = data.commentState;
    walk.archiveFlags = data.flags;
    if (options.commentBufferSize) walk.comment = comment.data();
    if (!handle) return walk;
    CallbackState state;
    state.options = &options;
    sys::rar::RARSetCallback(handle.get(), Callback, reinterpret_cast<intptr_t>(&state));
    for (;;) {
        RarMember member;
        const int result = sys::rar::RARReadHeader(handle.get(), &member.header);
        if (result != sys::rar::kRarSuccess) {
            walk.endResult = result;
            break;
        }
        member.name = member.header.fileName;
        state.sink = &member.bytes;
        member.result = sys::rar::RARProcessFile(handle.get(), options.operation, nullptr, nullptr);
        walk.members.push_back(std::move(member));
    }
    walk.passwordRequests = state.passwordRequests;
    return walk;
}

}  // namespace rar_walk_detail

// Walks the archive file.
inline RarWalkResult WalkRarFile(const std::string& path, const RarWalkOptions& options = {}) {
    sys::rar::RarOpenArchiveData data;
    data.archiveName = path.c_str();
    return rar_walk_detail::Walk(data, options);
}

// Walks an archive held in memory.
inline RarWalkResult WalkRarBytes(const std::vector<uint8_t>& bytes, const RarWalkOptions& options = {}) {
    sys::rar::RarOpenArchiveData data;
    data.archiveBytes = bytes.data();
    data.archiveByteCount = bytes.size();
    return rar_walk_detail::Walk(data, options);
}

inline std::vector<uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace tavn::test

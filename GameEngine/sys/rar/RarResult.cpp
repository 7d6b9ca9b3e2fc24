/*
 * Turns a result code into a short message; any code without a case of its own, such as
 * kRarSmallBuffer or kRarUnknown, reads as failed.
 */
#include "sys/rar/RarResult.h"

namespace tavn::sys::rar {

// The texts are string literals, so they last for the whole program and the caller never frees
// them.
const char* RarResultText(int result) {
    switch (result) {
        case kRarSuccess: return "ok";
        case kRarEndArchive: return "end of archive";
        case kRarNoMemory: return "out of memory";
        case kRarBadData: return "damaged, or wrong password";
        case kRarBadArchive: return "not a RAR archive";
        case kRarUnknownFormat: return "compressed, split or of an unknown kind";
        case kRarOpenError: return "cannot open";
        case kRarReadError: return "read error";
        case kRarMissingPassword: return "password needed";
        case kRarCutShort: return "cut short: the end-of-archive header is missing";
        case kRarOldFormat: return "RAR 4, not supported";
        default: return "failed";
    }
}

}  // namespace tavn::sys::rar

/*
 * Builds error-file lines and appends them, restarting the file when it has grown too big or its
 * size cannot be found.
 */
#include "base/ErrorLog.h"

#include "sys/FileIo.h"

#include <cstdio>

namespace tavn {

std::string FormatErrorLine(const sys::LocalTime& time, const char* module, std::string_view message) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d %d/%d/%02d", time.hour, time.minute, time.second, time.day,
                  time.month, time.year);
    std::string line = stamp;
    line.append(" [ ").append(module != nullptr ? module : "Unknown").append(" ] ").append(message);
    // Cut to 510 characters so that, with the line feed, 511 fit the 512-byte field together with
    // its terminator.
    if (line.size() > kLastReportSize - 2) line.resize(kLastReportSize - 2);
    line += '\n';
    return line;
}

void AppendErrorLine(const std::string& path, std::string_view line) {
    const auto size = sys::FileSize(path);
    const bool startAfresh = !size || *size >= kErrorFileRestartSize;
    sys::WriteTextFile(path, line, startAfresh ? sys::WriteMode::Replace : sys::WriteMode::Append);
}

}  // namespace tavn

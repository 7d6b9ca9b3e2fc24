// The error file's line format and its size rule. SystemServices::ReportError puts them together
// with the output folder, the error mode and the message box.
#pragma once

#include "sys/Clock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavn {

constexpr uint64_t kErrorFileRestartSize = 0x20000;  // a report finding the file this big starts it afresh
constexpr size_t kLastReportSize = 512;             // the longest line kept, terminator included
constexpr size_t kMessageBufferSize = 2048;         // the longest message, terminator included
constexpr const char* kErrorFileName = "error.txt";
constexpr const char* kFatalCaption = "Fatal application error";

// "%02d:%02d:%02d %d/%d/%02d [ %s ] %s\n" of the time, the date, the module ("Unknown" when
// none) and the message; cut to fit the last-report field, always ending with one line feed.
std::string FormatErrorLine(const sys::LocalTime& time, const char* module, std::string_view message);

// Appends the line to the error file, or starts the file afresh with it when the file is at
// least kErrorFileRestartSize bytes or does not open. Failure to write is ignored.
void AppendErrorLine(const std::string& path, std::string_view line);

}  // namespace tavn

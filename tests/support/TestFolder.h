// Test fixtures: a fresh temporary folder that is the working directory while a test runs, and a
// clock the test drives by hand.
#pragma once

#include "sys/Clock.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace tavn::test {

// Makes a new temporary folder, changes into it, and on destruction changes back and removes it.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Links files of the build's run folder (its media archives) into the folder by their names.
    void LinkRunFiles(std::initializer_list<std::string> names) const;

private:
    std::string path_;      // the temporary folder
    std::string previous_;  // working directory before
};

std::vector<uint8_t> ReadBytes(const std::string& path);  // empty when missing
std::string ReadText(const std::string& path);           // empty when missing
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
// Writes a money or accounts file as an older build or another program leaves it: without the
// integrity record and last good copy beside it.
void WriteUnrecordedFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Everything under the folder by its path relative to it: a file's bytes, or "<folder>".
std::map<std::string, std::string> FolderContents(const std::string& folder);
// The copies of a damaged file kept aside beside it, oldest first.
std::vector<std::string> KeptCopies(const std::string& path);

// A clock whose every reading the test sets.
class FakeClock final : public sys::TimeSource {
public:
    mutable uint32_t tick = 1000;           // ms
    mutable uint64_t count = 1'000'000'000; // counts
    uint64_t frequency = 1'000'000'000;     // counts per second; 0 for tick mode
    sys::LocalTime local{2011, 3, 1, 7, 10, 4, 5, 0};

    void AdvanceSeconds(double seconds) const {
        count += static_cast<uint64_t>(seconds * static_cast<double>(frequency));
        tick += static_cast<uint32_t>(seconds * 1000);
    }

    uint32_t TickCount() const override { return tick; }
    uint64_t PerformanceCount() const override { return count; }
    uint64_t PerformanceFrequency() const override { return frequency; }
    sys::LocalTime LocalNow() const override { return local; }
    void SleepUntil(uint64_t dueCount) const override {  // moves on to the due count
        if (frequency != 0 && dueCount > count) AdvanceSeconds(static_cast<double>(dueCount - count) / static_cast<double>(frequency));
    }
};

// A clock the test sets while other threads read it (milliseconds, and counts of microseconds).
class SharedClock final : public sys::TimeSource {
public:
    mutable std::atomic<uint32_t> tick{1000};  // ms

    uint32_t TickCount() const override { return tick.load(); }
    uint64_t PerformanceCount() const override { return tick.load() * uint64_t{1000}; }
    uint64_t PerformanceFrequency() const override { return 1'000'000; }
    sys::LocalTime LocalNow() const override { return {}; }
    void SleepUntil(uint64_t dueCount) const override {  // moves on to the due count's millisecond
        const auto dueTick = static_cast<uint32_t>(dueCount / 1000);
        uint32_t now = tick.load();
        while (now < dueTick && !tick.compare_exchange_weak(now, dueTick)) {
        }
    }
};

}  // namespace tavn::test

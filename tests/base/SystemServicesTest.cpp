/*
 * Exercises SystemServices against a fake clock in a fresh test folder: the variable folder and
 * save file, error lines written to output/error.txt and kept as the last report, and the error
 * mode that decides whether a report is shown and quits. ErrorModeSettings attaches itself to one
 * services object for its lifetime and supplies a fixed mode. The tests at the end also report
 * with no display and from several threads at once.
 */
#include "base/SystemServices.h"

#include "base/ErrorLog.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

namespace tavn {
namespace {

using test::FakeClock;
using test::TestFolder;

// Settings that give an error mode, attached to the services while they live.
class ErrorModeSettings final : public ErrorModeSource {
public:
    // Attaching in the constructor and detaching in the destructor keeps the services from holding
    // the settings after they are gone; copying is deleted so only one object does the detaching.
    ErrorModeSettings(SystemServices& services, int mode) : services_(services), mode_(mode) { services_.AttachSettings(this); }
    ~ErrorModeSettings() override { services_.AttachSettings(nullptr); }
    ErrorModeSettings(const ErrorModeSettings&) = delete;
    ErrorModeSettings& operator=(const ErrorModeSettings&) = delete;
    std::optional<int> ErrorMode() const override { return mode_; }

private:
    SystemServices& services_;  // the services it is attached to
    int mode_;                  // the mode it gives
};

class SystemServicesTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the folder before the services, and the clock before
    // the services that are constructed from it.
    TestFolder folder;
    FakeClock clock;
    SystemServices services{clock};
};

TEST_F(SystemServicesTest, VariableFolderFollowsThePlatformsPath) {
    // Before SetVariablePath the variable folder is the working folder with a trailing slash;
    // afterwards the folder exists on disk and VariableFile joins names to it with a slash.
    EXPECT_EQ(services.VariableFolder(), folder.Path() + "/");
    services.SetVariablePath("variable");
    EXPECT_EQ(services.VariableFolder(), folder.Path() + "/variable");
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("variable")));
    EXPECT_EQ(services.VariableFile("Save.dat"), folder.Path() + "/variable/Save.dat");
    EXPECT_EQ(services.WorkingDirectory(), folder.Path());
}

TEST_F(SystemServicesTest, ErrorLineHasTheFixedFormat) {
    // The expected line shows this clock's time as 10:04:05 and its date as day 7, month 3, year
    // 2011, followed by the module in brackets and the message with a newline.
    clock.local = {2011, 3, 1, 7, 10, 4, 5, 0};
    const std::string line = services.ReportError("CEng", "Failed to attach to a platform");
    EXPECT_EQ(line, "10:04:05 7/3/2011 [ CEng ] Failed to attach to a platform\n");
    EXPECT_EQ(test::ReadText(folder.File("output/error.txt")), line);
    EXPECT_EQ(services.LastReport(), line);
}

TEST_F(SystemServicesTest, ErrorLinesFormatTheirArgumentsAndNameUnknownModules) {
    // Hour 0 prints as 00, a null module prints as Unknown, and the newline inside the %s argument
    // is kept as it stands.
    clock.local = {2026, 12, 0, 13, 0, 0, 9, 0};
    const struct {
        const char* module;
        std::string line;
    } cases[] = {
        {nullptr, "00:00:09 13/12/2026 [ Unknown ] code 7 in two\nlines\n"},
        {"CAudio", "00:00:09 13/12/2026 [ CAudio ] code 7 in two\nlines\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(services.ReportError(c.module, "code %d in %s", 7, "two\nlines"), c.line);
}

TEST_F(SystemServicesTest, ErrorFileStartsAfreshAtItsSizeLimit) {
    std::filesystem::create_directories(folder.File("output"));
    const std::string path = folder.File("output/error.txt");
    // One byte short of kErrorFileRestartSize the line is appended; at exactly that size the file
    // is cut and holds only the new line.
    for (const uint64_t size : {kErrorFileRestartSize - 1, kErrorFileRestartSize}) {
        test::WriteText(path, std::string(size, 'x'));
        const std::string line = services.ReportError("CEng", "next");
        const uint64_t expected = size < kErrorFileRestartSize ? size + line.size() : line.size();
        EXPECT_EQ(std::filesystem::file_size(path), expected) << "starting from " << size << " bytes";
    }
}

TEST_F(SystemServicesTest, OverlongReportsAreCutButKeepTheirLineEnd) {
    // A 5000-character message is cut to kLastReportSize-1 characters, and the newline is still
    // the last one.
    const std::string line = services.ReportError("CEng", "%s", std::string(5000, 'y').c_str());
    EXPECT_EQ(line.size(), kLastReportSize - 1);
    EXPECT_EQ(line.back(), '\n');
}

TEST_F(SystemServicesTest, OnlyErrorModeThreeShowsTheReportAndQuits) {
    for (const int mode : {0, 1, 3}) {
        // A fresh SystemServices for each mode keeps one mode's quit request out of the next; the
        // settings, declared after it, are destroyed first and detach in time.
        SystemServices local(clock);
        std::vector<std::string> shown;
        local.SetFatalPresenter([&](const std::string& line) { shown.push_back(line); });
        const ErrorModeSettings settings(local, mode);
        const std::string line = local.ReportError("Tavn", "Failed to create game environment!");
        EXPECT_EQ(local.QuitRequested(), mode == 3) << "mode " << mode;
        EXPECT_EQ(shown, mode == 3 ? std::vector{line} : std::vector<std::string>{}) << "mode " << mode;
    }
}

TEST_F(SystemServicesTest, NoSettingsMeansNoMessageBox) {
    // With no settings attached the presenter must never run and no quit is requested.
    services.SetFatalPresenter([](const std::string&) { FAIL() << "no box without settings"; });
    services.ReportError("CEng", "x");
    EXPECT_FALSE(services.QuitRequested());
}

TEST_F(SystemServicesTest, SaveDataPersistsInTheVariableFolder) {
    services.SetVariablePath("variable");
    // Both objects use the same variable path, so the second reads the Save.dat the first wrote;
    // the records are compared by their serialised bytes.
    services.Saved() = {7, 250, 3000, 1, 0xDEADBEEF};
    services.WriteSaveData();
    SystemServices reader(clock);
    reader.SetVariablePath("variable");
    reader.LoadSaveData();
    EXPECT_EQ(reader.Saved().Serialise(), services.Saved().Serialise());
}

TEST_F(SystemServicesTest, DestructionWritesSaveDataOnceMore) {
    {
        SystemServices local(clock);
        local.SetVariablePath("variable");
        local.Saved().recordRun = 12;
    }
    // Leaving the block destroys local, which writes Save.dat; the file's first byte holds
    // recordRun.
    EXPECT_EQ(test::ReadBytes(folder.File("variable/Save.dat")).at(0), 12);
}

TEST(SystemServices, PointInRectIncludesItsBounds) {
    // The cases treat the rectangle as left 10, top 20, right 30, bottom 40: all four edges count
    // as inside, and one pixel past any edge is outside.
    const PixelRect rect{10, 20, 30, 40};
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{10, 20, true}, {30, 40, true}, {20, 30, true}, {9, 30, false}, {31, 30, false}, {20, 19, false},
                 {20, 41, false}};
    for (const auto& c : cases) EXPECT_EQ(SystemServices::PointInRect(c.x, c.y, rect), c.inside) << c.x << "," << c.y;
}

TEST(SystemServices, FileSizeOfAMissingFileIsTheLargestValue) {
    TestFolder folder;
    test::WriteText(folder.File("five"), "12345");
    EXPECT_EQ(SystemServices::FileSize(folder.File("five")), 5u);
    // A missing file reports UINT64_MAX rather than 0, so it cannot be taken for an empty file.
    EXPECT_EQ(SystemServices::FileSize(folder.File("missing")), UINT64_MAX);
}

TEST(SystemServices, VersionTextHasFourNumbers) {
    FakeClock clock;
    SystemServices services(clock);
    unsigned parts[4];
    char rest = 0;
    // sscanf returns exactly 4 only when four unsigned numbers are read and nothing follows, since
    // a trailing character would fill rest and make 5.
    EXPECT_EQ(std::sscanf(services.VersionText().c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3],
                          &rest),
              4)
        << services.VersionText();
}

}  // namespace
}  // namespace tavn

namespace tavn {
namespace {

TEST(SystemServicesFatal, WithoutADisplayTheFatalLineGoesToStandardErrorAndQuits) {
    TestFolder folder;
    FakeClock clock;
    SystemServices services(clock);
    const ErrorModeSettings settings(services, 3);
    // DISPLAY is saved here and set back after the report, so later tests in the process still see
    // the display.
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::testing::internal::CaptureStderr();
    // With mode 3 and no display the line goes to standard error after the "Fatal application
    // error: " prefix, and quit is still requested.
    const std::string line = services.ReportError("CEng", "Failed to attach to a platform");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    if (display != nullptr) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    EXPECT_EQ(printed, "Fatal application error: " + line);
    EXPECT_TRUE(services.QuitRequested());
}

TEST(SystemServicesFatal, ReportsFromManyThreadsKeepWholeLines) {
    TestFolder folder;
    FakeClock clock;
    SystemServices services(clock);
    constexpr int kThreads = 4;
    constexpr int kReports = 50;
    std::vector<std::thread> threads;
    // Four threads write 50 reports each; the log must hold exactly 200 lines, each with the
    // worker tag, so no report was split or joined to another.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&services, t] {
            for (int r = 0; r < kReports; ++r) services.ReportError("Worker", "thread %d report %d", t, r);
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::istringstream log(test::ReadText(folder.File("output/error.txt")));
    int lines = 0;
    for (std::string line; std::getline(log, line); ++lines) {
        EXPECT_NE(line.find("[ Worker ] thread "), std::string::npos) << line;
    }
    EXPECT_EQ(lines, kThreads * kReports);
}

}  // namespace
}  // namespace tavn

// The engine's toolbox, one per process: the QuitRequest, the folders (working directory,
// VariableFolder and its output folder), Save.dat, random numbers, the version text, the registry,
// error reporting, the run-time variables and the item groups.
//
// It is built before the settings store and the platform link, so those report to it once they
// exist: the link names the variable path when it attaches, the settings give the error mode.
#pragma once

#include "base/ErrorModeSource.h"
#include "base/RandomGenerator.h"
#include "base/SaveData.h"
#include "base/StartupTimes.h"
#include "sys/Clock.h"
#include "sys/PixelRect.h"
#include "text/ItemGroups.h"
#include "text/RunTimeVariables.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tavn {

class SystemServices {
public:
    static constexpr int kFatalErrorMode = 3;  // the error mode that shows the box and quits

    // Seeds the random generator from the host, records the working directory.
    explicit SystemServices(const sys::TimeSource& clock = sys::SystemClock());
    ~SystemServices();  // writes Save.dat once more, when it does not hold the values already
    SystemServices(const SystemServices&) = delete;
    SystemServices& operator=(const SystemServices&) = delete;

    void SetVariablePath(std::string_view path);         // the platform's part of the VariableFolder
    void AttachSettings(const ErrorModeSource* settings);  // the settings store, or none
    // How a fatal report is shown; the default is the blocking message box.
    void SetFatalPresenter(std::function<void(const std::string& line)> presenter);

    // The QuitRequest: once raised it stays raised for the rest of the run.
    void RaiseQuitRequest() { quitRequest_.store(true); }
    bool QuitRequested() const { return quitRequest_.load(); }

    std::string VariableFolder();  // working directory, "/", variable path; created if missing
    std::string OutputFolder();    // "output" inside the VariableFolder (not created here)
    std::string WorkingDirectory() const;
    std::string VariableFile(std::string_view name);  // "%s/%s" of the VariableFolder and the name

    SaveData& Saved() { return saved_; }  // the values of Save.dat
    // Reads Save.dat through its integrity record (GuardedFile); values no game can produce are
    // damage. A missing file changes nothing.
    void LoadSaveData();
    void WriteSaveData();  // with its integrity record; a failure is reported
    // Writes Save.dat unless it holds the values already: as loaded or last written, or, before
    // any load, as built. So a run that stops early leaves the file as it was.
    void WriteSaveDataIfChanged();

    uint32_t Random(uint32_t n) { return random_.Next(n); }
    float RandomFraction(float upper, int resolution) { return random_.Fraction(upper, resolution); }
    RandomGenerator& Generator() { return random_; }

    const std::string& VersionText() const { return versionText_; }  // "%ld.%ld.%ld.%ld"
    const sys::TimeSource& Clock() const { return *clock_; }

    static bool PointInRect(int x, int y, const PixelRect& rect);  // right and bottom count as inside
    static uint64_t FileSize(const std::string& name);  // largest value when it does not open

    bool RegistryDeleteValue(std::string_view root, std::string_view keyAndValue);
    bool RegistryQueryValue(std::string_view root, std::string_view keyAndValue, std::string* text, uint32_t type);
    bool RegistrySetValue(std::string_view root, std::string_view keyAndValue, std::string_view text, uint32_t type);

    // Formats the message, appends the dated line to error.txt in the output folder and, in error
    // mode 3, shows it and raises the QuitRequest. Returns the line. Safe from any thread.
    std::string ReportError(const char* module, const char* format, ...) __attribute__((format(printf, 3, 4)));
    std::string LastReport() const;

    RunTimeVariables& Variables() { return variables_; }
    ItemGroups& Groups() { return groups_; }
    // The start-up's steps, timed from the process's start; marked on the main thread.
    StartupTimes& Startup() { return startup_; }

private:
    std::string RegistryFile();
    bool FatalErrorMode() const;

    const sys::TimeSource* clock_;                    // where time comes from
    std::string versionText_;                         // the program's version
    RandomGenerator random_;                          // the engine's random numbers
    std::atomic<bool> quitRequest_{false};            // the QuitRequest
    mutable std::mutex folderMutex_;                  // guards the two paths below
    std::string workingDirectory_;                    // recorded at construction and per folder request
    std::string variablePath_;                        // "variable", "~system", ... or empty
    std::atomic<const ErrorModeSource*> settings_{nullptr};  // the settings store while it lives
    std::function<void(const std::string&)> presentFatal_;  // shows a fatal report
    mutable std::mutex reportMutex_;                  // one report at a time
    std::string lastReport_;                          // the last formatted line
    SaveData saved_;                                  // the values of Save.dat
    std::optional<std::vector<uint8_t>> saveFileBytes_ = saved_.Serialise();  // what Save.dat holds, when known
    RunTimeVariables variables_;                      // the run-time variables
    ItemGroups groups_;                               // named groups of media items
    StartupTimes startup_;                            // the start-up's steps so far
};

}  // namespace tavn

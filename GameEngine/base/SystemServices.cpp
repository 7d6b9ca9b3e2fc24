/*
 * Gathers the engine's shared services: the variable and output folders, the save data, the
 * registry file and error reports. Folder paths are rebuilt from the current directory on every
 * call under folderMutex_, and the folder is created each time. The save data goes through a
 * GuardedFile; saveFileBytes_ holds the bytes last known to be on disk, so WriteSaveDataIfChanged
 * and the destructor write only when saved_ has moved on.
 */
#include "base/SystemServices.h"

#include "base/ErrorLog.h"
#include "base/GuardedFile.h"
#include "sys/FileIo.h"
#include "sys/MessageBox.h"
#include "sys/Registry.h"

#include <cstdarg>
#include <cstdio>
#include <limits>

namespace tavn {
namespace {

constexpr const char* kModule = "SystemServices";
constexpr const char* kSaveFileName = "Save.dat";
constexpr const char* kRegistryFileName = "Registry.txt";

}  // namespace

SystemServices::SystemServices(const sys::TimeSource& clock)
    : clock_(&clock),
      versionText_(TAVN_VERSION_TEXT),
      random_(RandomGenerator::SeedFromHost(clock)),
      workingDirectory_(sys::CurrentDirectory()),
      presentFatal_([](const std::string& line) { sys::ShowBlockingMessage(kFatalCaption, line); }),
      startup_(clock, sys::SecondsSinceProcessStart().value_or(0)) {}

SystemServices::~SystemServices() { WriteSaveDataIfChanged(); }

void SystemServices::SetVariablePath(std::string_view path) {
    std::lock_guard lock(folderMutex_);
    variablePath_ = path;
}

void SystemServices::AttachSettings(const ErrorModeSource* settings) { settings_ = settings; }

void SystemServices::SetFatalPresenter(std::function<void(const std::string&)> presenter) {
    presentFatal_ = std::move(presenter);
}

std::string SystemServices::VariableFolder() {
    std::string folder;
    {
        std::lock_guard lock(folderMutex_);
        // Read again on each call, so a change of current directory moves the folder too.
        workingDirectory_ = sys::CurrentDirectory();
        folder = workingDirectory_ + "/" + variablePath_;
    }
    sys::MakeDirectory(folder);
    return folder;
}

std::string SystemServices::OutputFolder() { return VariableFolder() + "/output"; }

std::string SystemServices::WorkingDirectory() const {
    std::lock_guard lock(folderMutex_);
    return workingDirectory_;
}

std::string SystemServices::VariableFile(std::string_view name) { return VariableFolder() + "/" + std::string(name); }

// Values no game can produce are damage: a file holding them is restored from its last good copy,
// or, without a record, reported and not taken.
void SystemServices::LoadSaveData() {
    GuardedFile file(*this, kModule, kSaveFileName);
    const auto followsTheRules = [this](std::span<const uint8_t> bytes) {
        // Starting from the current values means a short file leaves the unread fields as they
        // are, as the final Deserialise does.
        SaveData read = saved_;
        read.Deserialise(bytes);
        return read.FollowsTheRules();
    };
    const auto bytes = file.Load(followsTheRules);
    // Cleared first so that, whatever fails below, the next WriteSaveDataIfChanged sees a
    // difference and writes.
    saveFileBytes_.reset();
    if (!bytes) return;
    // Checked again because a file without a record comes back from Load even when the check
    // refused it.
    if (!followsTheRules(*bytes)) {
        file.ReportDamaged(*bytes, "holds values no game can produce; they were not taken");
        return;
    }
    saved_.Deserialise(*bytes);
    saveFileBytes_ = *bytes;
}

void SystemServices::WriteSaveData() {
    const std::vector<uint8_t> bytes = saved_.Serialise();
    // saveFileBytes_ changes only on success, so a failed save is tried again by the next
    // WriteSaveDataIfChanged.
    if (GuardedFile(*this, kModule, kSaveFileName).Save(bytes)) saveFileBytes_ = bytes;
}

void SystemServices::WriteSaveDataIfChanged() {
    if (saveFileBytes_ != saved_.Serialise()) WriteSaveData();
}

bool SystemServices::PointInRect(int x, int y, const PixelRect& rect) {
    // Edges count as inside: (10, 10) lies in a rect whose right and bottom are 10.
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

uint64_t SystemServices::FileSize(const std::string& name) {
    // An unknown size reads as the largest uint64_t.
    return sys::FileSize(name).value_or(std::numeric_limits<uint64_t>::max());
}

std::string SystemServices::RegistryFile() { return VariableFile(kRegistryFileName); }

bool SystemServices::RegistryDeleteValue(std::string_view root, std::string_view keyAndValue) {
    // A registry object is built from the file path on each call, so nothing is held between
    // calls.
    return sys::Registry(RegistryFile()).DeleteValue(root, keyAndValue);
}

bool SystemServices::RegistryQueryValue(std::string_view root, std::string_view keyAndValue, std::string* text,
                                        uint32_t type) {
    return sys::Registry(RegistryFile()).QueryValue(root, keyAndValue, text, type);
}

bool SystemServices::RegistrySetValue(std::string_view root, std::string_view keyAndValue, std::string_view text,
                                      uint32_t type) {
    return sys::Registry(RegistryFile()).SetValue(root, keyAndValue, text, type);
}

bool SystemServices::FatalErrorMode() const {
    // settings_ is read atomically, so a report from any thread sees the settings either attached
    // or absent.
    const ErrorModeSource* settings = settings_.load();
    if (settings == nullptr) return false;
    const auto mode = settings->ErrorMode();
    return mode && *mode == kFatalErrorMode;
}

std::string SystemServices::ReportError(const char* module, const char* format, ...) {
    char message[kMessageBufferSize];
    va_list arguments;
    va_start(arguments, format);
    // Messages longer than 2047 characters are cut here.
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);

    std::string line;
    {
        std::lock_guard lock(reportMutex_);
        line = FormatErrorLine(clock_->LocalNow(), module, message);
        lastReport_ = line;
        const std::string outputFolder = OutputFolder() + "/";
        sys::MakeDirectory(outputFolder);
        AppendErrorLine(outputFolder + kErrorFileName, line);
    }
    // The fatal presenter runs after reportMutex_ is released, so a presenter that blocks does not
    // hold up other threads' reports.
    if (FatalErrorMode()) {
        presentFatal_(line);
        RaiseQuitRequest();
    }
    return line;
}

std::string SystemServices::LastReport() const {
    std::lock_guard lock(reportMutex_);
    return lastReport_;
}

}  // namespace tavn

#include "base/SystemServices.h"

#include "base/ErrorLog.h"
#include "sys/FileIo.h"
#include "sys/MessageBox.h"
#include "sys/Registry.h"

#include <cstdarg>
#include <cstdio>
#include <limits>

namespace tavn {
namespace {

constexpr const char* kSaveFileName = "Save.dat";
constexpr const char* kRegistryFileName = "Registry.txt";

}  // namespace

SystemServices::SystemServices(const sys::TimeSource& clock)
    : clock_(&clock),
      versionText_(TAVN_VERSION_TEXT),
      random_(RandomGenerator::SeedFromHost(clock)),
      workingDirectory_(sys::CurrentDirectory()),
      presentFatal_([](const std::string& line) { sys::ShowBlockingMessage(kFatalCaption, line); }) {}

SystemServices::~SystemServices() { WriteSaveData(); }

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

void SystemServices::LoadSaveData() { saved_.Load(VariableFile(kSaveFileName)); }

void SystemServices::WriteSaveData() { saved_.Write(VariableFile(kSaveFileName)); }

bool SystemServices::PointInRect(int x, int y, const PixelRect& rect) {
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}

uint64_t SystemServices::FileSize(const std::string& name) {
    return sys::FileSize(name).value_or(std::numeric_limits<uint64_t>::max());
}

std::string SystemServices::RegistryFile() { return VariableFile(kRegistryFileName); }

bool SystemServices::RegistryDeleteValue(std::string_view root, std::string_view keyAndValue) {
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
    const ErrorModeSource* settings = settings_.load();
    if (settings == nullptr) return false;
    const auto mode = settings->ErrorMode();
    return mode && *mode == kFatalErrorMode;
}

std::string SystemServices::ReportError(const char* module, const char* format, ...) {
    char message[kMessageBufferSize];
    va_list arguments;
    va_start(arguments, format);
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

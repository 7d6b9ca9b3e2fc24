#include "app/EngineMain.h"

#include "app/ProcessObjects.h"
#include "core/EngineDevices.h"
#include "platform/ProtocolFamily.h"
#include "sys/FileIo.h"
#include "text/TextUtilities.h"

#include <cstdio>

namespace tavn {
namespace {

struct UserProtocolName {
    const char* value;  // the operator's word
    int protocol;       // the code it selects
};
constexpr UserProtocolName kUserProtocolNames[] = {
    {"open", PlatformOpen}, {"itbox", PlatformItbox}, {"gamestec", PlatformShell}, {"gamesnet", PlatformShell}};

// Step 1 of the run: the built-in protocol, then the operator's choice when that left none. Until a
// platform names its own, reports go to the built-in variable folder, never beside the program.
bool AttachPlatform(ProcessObjects& objects) {
    objects.services.SetVariablePath(kBuiltInVariablePath);
    const auto builtIn = objects.settings.BuiltInFirstByte(kProtocolEntry);
    if (!builtIn || !objects.platform.Attach(*builtIn)) {
        objects.services.ReportError(kEngineModule, "Failed to attach to a platform");
        return false;
    }
    const auto userChoice = objects.settings.Lookup(kPlatformUserKey, SettingsStore::Kind::Text);
    if (userChoice && objects.platform.GetProtocol() == PlatformNone &&
        !objects.platform.Attach(ProtocolForUserKey(*userChoice))) {
        objects.services.ReportError(kEngineModule, "Failed to attach to a platform forced by user key");
        return false;
    }
    return true;
}

// Writes the marker and returns its path. The output folder it needs is made here: otherwise it
// appears only with the first error report, and a run that ends uncleanly would leave no trace.
std::string WriteExecutingMarker(SystemServices& services) {
    sys::MakeDirectory(services.OutputFolder());
    const std::string path = ExecutingMarkerPath(services.VariableFolder());
    const sys::LocalTime now = services.Clock().LocalNow();
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%d/%d/%04d %02d:%02d:%02d", now.day, now.month, now.year, now.hour,
                  now.minute, now.second);
    sys::WriteTextFile(path, stamp, sys::WriteMode::Replace);
    return path;
}

}  // namespace

int ProtocolForUserKey(const std::string& value) {
    for (const UserProtocolName& name : kUserProtocolNames) {
        if (EqualsIgnoringCase(value, name.value)) return name.protocol;
    }
    return PlatformNone;
}

std::string ExecutingMarkerPath(const std::string& variableFolder) { return variableFolder + "//output//executing"; }

bool RunEngineMain(ProcessObjects& objects, EngineDevices& devices, const std::function<void()>& gameMain) {
    objects.services.Startup().Mark("process objects");
    objects.archive.Clear();
    if (!AttachPlatform(objects)) return false;

    objects.journal.Load();
    objects.services.LoadSaveData();
    objects.gameSettings.Load();
    const std::string marker = WriteExecutingMarker(objects.services);
    objects.services.Startup().Mark("platform and files");

    gameMain();

    sys::RemoveFile(marker);
    objects.gameSettings.SaveIfChanged();
    objects.journal.SaveIfChanged();
    objects.platform.Exit();
    objects.ReleaseMedia();
    devices.TeardownAudio();
    devices.TeardownEnvironment();
    return true;
}

}  // namespace tavn

/*
 * Builds the process objects from a build's configuration and wires them together. The environment
 * gets the audio device and four device companions, the projection gets the video device, the
 * platform gets a cursor hook, and the archive code gets a damage reporter that reports through
 * the services. The destructor undoes each link in reverse order, and ReleaseMedia frees the media
 * items and the animation lists.
 */
#include "app/ProcessObjects.h"

#include "archive/ArchiveMember.h"
#include "persist/TerminalBuild.h"

namespace tavn {

// Gathers the terminal build's block, its format, the archive password and the journal check text.
// The game settings definition is moved in, and the clock keeps its default, the system clock.
ProcessConfig ProcessConfig::FromTerminalBuild(GameSettingsDefinition gameSettings) {
    ProcessConfig config;
    config.builtInBlock = TerminalBuild::BuiltInBlock();
    config.blockFormat = TerminalBuild::BlockFormat();
    config.archivePassword = TerminalBuild::ArchivePassword();
    config.journalCheckText = TerminalBuild::JournalCheckText();
    config.gameSettings = std::move(gameSettings);
    return config;
}

// The lambdas give the environment, the input and the light players this object's platform and
// frame counter to query at each call, rather than a value fixed during construction.
ProcessObjects::ProcessObjects(ProcessConfig processConfig)
    : config(std::move(processConfig)),
      highScores(services, *config.clock),
      environment(*config.clock, services, settings, gameSettings, input, [this] { return platform.GetProtocol(); }),
      input(*config.clock, [this] { return platform.GetProtocol(); }),
      services(*config.clock),
      audio(services, archive),
      settings(services, config.builtInBlock, config.blockFormat),
      platform(services, settings, &gameSettings),
      gameSettings(services, config.gameSettings),
      journal(services, config.journalCheckText),
      images{&environment.Device(), &environment.Scaling(), &environment.Tables(), &imageLoader, &archive},
      statisticsText(images, fonts, environment.Pacer()),
      mediaFiles(environment.Device(), archive),
      animatedImages(&environment.Tables()),
      cameraMoves(CameraMoves::CameraOf(environment.Device()), environment.Pacer(), *config.clock),
      media(services, MediaDevices{images, &fonts, &audio}),
      lightAnimator(*config.clock, environment.Tables(), [this] { return environment.FrameCounter(); }),
      lightFlicker(*config.clock, environment.Tables(), [this] { return environment.FrameCounter(); }) {
    environment.SetAudioDevices(&audio);
    projection.AttachVideoDevice(&environment.Device());
    platform.SetShowCursorHook([this] { environment.Device().ShowCursor(true); });
    environment.AddDeviceCompanion(&mediaFiles);
    environment.AddDeviceCompanion(&statisticsText);
    environment.AddDeviceCompanion(&lightAnimator);
    environment.AddDeviceCompanion(&lightFlicker);
    // The reporter captures this, so the destructor clears it before any member is destroyed.
    SetArchiveDamageReporter(
        [this](const std::string& message) { services.ReportError(kArchiveModule, "%s", message.c_str()); });
}

// Each unhooking reverses one step of the constructor, in reverse order, so that no device or
// callback still points into members that are being destroyed.
ProcessObjects::~ProcessObjects() {
    SetArchiveDamageReporter(nullptr);
    environment.RemoveDeviceCompanion(&lightFlicker);
    environment.RemoveDeviceCompanion(&lightAnimator);
    environment.RemoveDeviceCompanion(&statisticsText);
    environment.RemoveDeviceCompanion(&mediaFiles);
    platform.SetShowCursorHook(nullptr);
    projection.AttachVideoDevice(nullptr);
    environment.SetAudioDevices(nullptr);
}

void ProcessObjects::ReleaseMedia() {
    media.FreeMedia();
    animatedNodes.ReleaseAll();
    animatedImages.ReleaseAll();
}

}  // namespace tavn

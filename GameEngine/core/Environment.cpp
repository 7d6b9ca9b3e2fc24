/*
 * Owns the video device, the environment thread, the physics world, the frame tables and the frame
 * pacer, and drives them through creation, the frame cycle and teardown. CreateEnvironment merges
 * the record, opens a video device (trying 3D then 2D for the automatic driver), derives the
 * design scaling, creates the audio device and applies the cursor rule. Every device open first
 * tears the old one down. BeginFrame and EndFrame must alternate, guarded by frameBegun_ and
 * inFrame_. Registered companions hear of each open and close, in opposite orders.
 */
#include "core/Environment.h"

#include "base/SystemServices.h"
#include "core/MoneyOverrides.h"
#include "persist/SettingsStore.h"

#include <cstdio>

namespace tavn {
namespace {

constexpr const char* kWindowCoordsKey = "Window Coords";

}  // namespace

Environment::Environment(const sys::TimeSource& clock, SystemServices& services, SettingsStore& settings,
                         GameSettingsFile& gameSettings, InputReceiver& input, std::function<int()> protocol)
    : clock_(clock),
      services_(services),
      settings_(settings),
      gameSettings_(gameSettings),
      input_(input),
      protocol_(std::move(protocol)),
      pacer_(clock) {
    sys::PrepareDisplayForThreads();
}

// The process-end teardown neither saves the window position nor detaches the pending input.
Environment::~Environment() { Teardown(TeardownKind::ProcessEnd); }

bool Environment::CreateEnvironment(const EngineCreationParameters* record) {
    if (record == nullptr) {
        services_.ReportError(kModule, "Invalid parameters (null)");
        return false;
    }
    const MergedCreation merged = MergeCreationParameters(*record, settings_);
    parameters_ = merged.parameters;
    thread_.SetPhysicsEnabled(parameters_.Physics);
    if (parameters_.FrameRate != 0) pacer_.SetCap(parameters_.FrameRate);

    // A failure here does not stop the remaining steps: scaling, audio, money overrides and the
    // cursor rule still run, and the result only adds the final report.
    bool result = OpenRequestedDevice(merged);
    services_.Startup().Mark("window");
    // The physics world needs a 3D device, so physics is switched off after a 2D open, and
    // EndFrame then no longer hands over steps.
    if (thread_.PhysicsEnabled() && !device_.Has3D()) thread_.SetPhysicsEnabled(false);
    // The fallback uses the record's window size, not the opened size. For example, design 0,
    // window 800x600 and a 1024x768 device give a design of 800x600 and factors of 1.28.
    if (parameters_.DesignWidth == 0 || parameters_.DesignHeight == 0) {
        parameters_.DesignWidth = parameters_.WindowWidth;
        parameters_.DesignHeight = parameters_.WindowHeight;
    }
    scaling_ = DesignScaling::Between(parameters_.DesignWidth, parameters_.DesignHeight, device_.Width(), device_.Height());
    // Only audio kinds 1 to 3 ask for a device. For those, a missing audio module counts as a
    // failure.
    if (parameters_.AudioDevice >= 1 && parameters_.AudioDevice <= 3 &&
        (audio_ == nullptr || !audio_->CreateAudioDevice(parameters_.AudioDevice))) {
        services_.ReportError(kModule, "Failed to create audio device (%d)", parameters_.AudioDevice);
        result = false;
    }
    services_.Startup().Mark("audio");
    ApplyMoneyOverrides(settings_, gameSettings_);
    ApplyCursorRule();
    if (!result) services_.ReportError(kModule, "Failed to create game environment!");
    return result;
}

bool Environment::OpenRequestedDevice(const MergedCreation& merged) {
    DeviceRequest request;
    request.code = parameters_.DriverType;
    request.width = merged.width;
    request.height = merged.height;
    request.colourBits = parameters_.ColourBits;
    request.fullscreen = parameters_.Fullscreen;
    request.reserved = parameters_.Reserved;
    request.antiAlias = parameters_.AntiAlias;
    request.stencilBuffer = parameters_.StencilBuffer;
    request.manageWindow = !parameters_.KeepWindow;

    bool opened = false;
    // The automatic driver is tried only when the terminal did not name one. The 2D retry drops
    // anti-aliasing and stencil and always places the window.
    if (!merged.driverChosenByTerminal && parameters_.DriverType == kAutomaticDriver) {
        request.code = kAutomatic3D;
        opened = OpenVideoDevice(request);
        if (!opened) {
            request.code = kAutomatic2D;
            request.antiAlias = request.stencilBuffer = false;
            request.manageWindow = true;
            opened = OpenVideoDevice(request);
        }
        // The record's copy now holds the code that actually opened.
        if (opened) parameters_.DriverType = request.code;
    } else {
        opened = OpenVideoDevice(request);
    }
    if (!opened) {
        services_.ReportError(kModule, "Failed to create video device (%d)", parameters_.DriverType);
        services_.RaiseQuitRequest();
        return false;
    }
    device_.SetMipMaps(!parameters_.NoMipMaps);
    return true;
}

// Unlike creation, a failed switch raises the QuitRequest without reporting here.
bool Environment::CreateVideoDevice(const DeviceRequest& request) {
    if (OpenVideoDevice(request)) return true;
    services_.RaiseQuitRequest();
    return false;
}

bool Environment::OpenVideoDevice(DeviceRequest request) {
    // Opening always closes the previous device first, saving its window position.
    Teardown(TeardownKind::Normal);
    request.doubleBuffer = options_.doubleBuffer;
    // The request is taken by value, so the double-buffer option never changes the caller's copy.
    if (!device_.Open(request, input_)) return false;
    if (device_.Has3D() && thread_.PhysicsEnabled() && !physics_.Create()) {
        Teardown(TeardownKind::Failed);
        return false;
    }
    if (request.manageWindow) device_.PlaceWindow(Caption(), SavedWindowPosition());
    thread_.SetPhysicsStepDone(true);
    thread_.SetPhysicsWorld(physics_.Exists() ? &physics_ : nullptr);
    if (!thread_.Start(clock_)) {
        Teardown(TeardownKind::Failed);
        return false;
    }
    device_.SetClearColour(ClearColour{});
    // Companions hear DeviceOpened in registration order and DeviceClosing in reverse at teardown.
    for (DeviceCompanion* companion : companions_) companion->DeviceOpened();
    return true;
}

void Environment::ApplyCursorRule() {
    const auto showCursor = settings_.Lookup("SHOWCURSOR", SettingsStore::Kind::Text);
    // Without a protocol callback, protocol 0 applies, so full screen leaves the cursor as it is.
    const int protocol = protocol_ ? protocol_() : 0;
    switch (ChooseCursor(parameters_.Fullscreen, protocol, showCursor)) {
        case CursorChoice::Show: device_.ShowCursor(true); break;
        case CursorChoice::Hide: device_.ShowCursor(false); break;
        case CursorChoice::Leave: break;
    }
}

void Environment::TeardownAudio() {
    if (audio_ != nullptr) audio_->TeardownAudioDevice();
    listenerPosition_.reset();
}

std::string Environment::Caption() const {
    // A 2D device's caption is only the notice. A 3D caption ends like "( 800x600@32bpp )" and is
    // cut at 255 characters.
    if (!device_.Has3D()) return options_.notice;
    char caption[256];
    std::snprintf(caption, sizeof caption, "%s. %s  ( %dx%d@%dbpp )", options_.productName.c_str(),
                  options_.notice.c_str(), device_.Width(), device_.Height(), device_.ColourBits());
    return caption;
}

std::optional<sys::WindowPoint> Environment::SavedWindowPosition() {
    const auto text = settings_.Lookup(kWindowCoordsKey, SettingsStore::Kind::Text);
    sys::WindowPoint point;
    // Text that does not parse as two integers is ignored, and the window is placed without a
    // saved position.
    if (!text || std::sscanf(text->c_str(), "%d,%d", &point.left, &point.top) != 2) return std::nullopt;
    return point;
}

void Environment::SaveWindowPosition() {
    if (device_.DriverCode() == 0 || device_.Fullscreen()) return;
    const auto position = device_.WindowPosition();
    // Positions with left or top at 0 or below are not stored, so the earlier stored value
    // remains.
    if (position && position->left > 0 && position->top > 0) {
        settings_.Set(kWindowCoordsKey, "%d,%d", position->left, position->top);
    }
}

void Environment::Teardown(TeardownKind kind) {
    if (kind == TeardownKind::Normal) SaveWindowPosition();
    // The thread stops and the world is detached before the tables are cleared and the physics
    // world destroyed, so the thread no longer holds them.
    thread_.Stop();
    thread_.SetPhysicsWorld(nullptr);
    for (int layer = 0; layer < FrameTables::kLayers; ++layer) tables_.Layer(layer).Clear();
    physics_.Destroy();
    if (kind != TeardownKind::ProcessEnd) input_.AttachPendingInput(nullptr);
    // Companions are told only when a device was open.
    if (device_.DriverCode() != 0) {
        for (auto companion = companions_.rbegin(); companion != companions_.rend(); ++companion) (*companion)->DeviceClosing();
    }
    device_.Close();
    tables_.Clear();
    inFrame_ = frameBegun_ = false;
}

bool Environment::QuitRequested() const { return services_.QuitRequested(); }

bool Environment::BeginFrame() {
    // A second BeginFrame without an EndFrame between them returns false.
    if (frameBegun_) return false;
    inFrame_ = false;
    if (device_.Has2D()) {
        // A failed pump or run raises the QuitRequest, but the scene still begins.
        if (!device_.PumpWindowMessages(input_)) services_.RaiseQuitRequest();
    } else if (device_.Has3D() && !device_.Run()) {
        services_.RaiseQuitRequest();
    }
    device_.BeginScene();
    frameBegun_ = device_.Has2D() || device_.Has3D();
    return frameBegun_;
}

bool Environment::EndFrame() {
    // inFrame_ is cleared only by BeginFrame and Teardown, so a second EndFrame in a row draws
    // nothing and returns false.
    if (inFrame_) return false;
    inFrame_ = true;
    frameBegun_ = false;
    bool drawn = false;
    if (device_.Has3D() || device_.Has2D()) {
        tables_.RunBeforeFrameCallbacks();
        const uint64_t now = clock_.PerformanceCount();
        const uint64_t frequency = pacer_.Frequency();
        tables_.BlinkNodesAndFollowBodies(now, frequency, thread_.PhysicsEnabled() ? &physics_ : nullptr);
        tables_.UpdateNodes();
        tables_.DrawCurrentLayerUnderScene(now, frequency);
        device_.DrawScene();
        tables_.DrawCurrentLayerOverScene();
        tables_.DrawOverlayLayers(now, frequency);
        device_.DrawGui();
        tables_.RunAfterFrameCallbacks();
        MoveAudioListener();
        drawn = device_.EndScene();
    }
    // Counting, pacing and the physics hand-over run even when no device exists.
    ++frameCounter_;
    thread_.SetPhysicsStepDone(!thread_.PhysicsEnabled());
    pacer_.HoldFrameRate();
    HandOverPhysics();
    return drawn;
}

void Environment::MoveAudioListener() {
    if (audio_ == nullptr || !audio_->ListenerExists() || device_.SceneManager() == nullptr) return;
    const irr::scene::ICameraSceneNode* camera = device_.SceneManager()->getActiveCamera();
    if (camera == nullptr) return;
    const irr::core::vector3df position = camera->getAbsolutePosition();
    // The listener moves only when the camera has moved; TeardownAudio clears the cached position,
    // so the next frame sends it again.
    if (listenerPosition_ && *listenerPosition_ == position) return;
    listenerPosition_ = position;
    audio_->MoveListener(position);
}

void Environment::HandOverPhysics() {
    if (!thread_.PhysicsEnabled()) return;
    // With the thread running, the frame waits for its physics step; otherwise the step is taken
    // here when asked.
    if (thread_.Running()) {
        thread_.WaitForPhysicsStep();
    } else {
        thread_.StepPhysicsWhenAsked();
    }
}

}  // namespace tavn

// The process-wide objects, built in a fixed order before the engine main routine runs and
// destroyed in reverse order when the process ends. Each owns its subsystem's state for the whole
// run; several write their files once more as they are destroyed (game settings, User.ini,
// Save.dat).
#pragma once

#include "archive/ArchiveSelection.h"
#include "archive/MediaFileAttachment.h"
#include "base/SystemServices.h"
#include "core/Environment.h"
#include "core/InputReceiver.h"
#include "core/ScreenProjection.h"
#include "media/CMediaLibrary.h"
#include "persist/BuiltInEntries.h"
#include "persist/GameSettingsFile.h"
#include "persist/HighScoreTable.h"
#include "persist/Journal.h"
#include "persist/SettingsStore.h"
#include "platform/CPlatformCommunicationProtocols.h"
#include "render/CAudio.h"
#include "render/CImageLoader.h"
#include "render/FontLibrary.h"
#include "render/StatisticsText.h"
#include "scene/AnimationImages.h"
#include "scene/AnimationNodes.h"
#include "scene/CameraMoves.h"
#include "scene/LightAnimator.h"
#include "scene/LightFlicker.h"
#include "sys/Clock.h"

#include <cstdint>
#include <span>
#include <string>

namespace tavn {

// What a build of the program fixes: its built-in entries and secrets, and the game's money rules.
struct ProcessConfig {
    const sys::TimeSource* clock = &sys::SystemClock();  // where time comes from
    std::span<const uint8_t> builtInBlock;               // the built-in entries block
    BuiltInBlockFormat blockFormat;                      // its markers and scrambling key
    std::string archivePassword;                         // password of the media archives
    std::string journalCheckText;                        // check text of Journal.dat
    GameSettingsDefinition gameSettings;                 // the game's sections and variables

    // The terminal build's own configuration with the game's money rules.
    static ProcessConfig FromTerminalBuild(GameSettingsDefinition gameSettings);
};

struct ProcessObjects {
    explicit ProcessObjects(ProcessConfig config);  // builds them all and connects the devices' companions
    ~ProcessObjects();                              // disconnects them before anything is destroyed
    // Frees the media items and the animated images and nodes while their devices still exist.
    void ReleaseMedia();
    ProcessObjects(const ProcessObjects&) = delete;
    ProcessObjects& operator=(const ProcessObjects&) = delete;

    ProcessConfig config;                              // what this build fixes
    ArchiveSelection archive;                          // the media archive and its password
    // In construction order.
    HighScoreTable highScores;                         // the high-score table
    Environment environment;                           // window, video device, frame calls, environment thread
    InputReceiver input;                               // the pointer and key state the screens read
    ScreenProjection projection;                       // world points to device pixels and back
    SystemServices services;                           // the engine's toolbox
    CAudio audio;                                      // the audio device
    SettingsStore settings;                            // User.ini and the built-in entries
    CPlatformCommunicationProtocols platform;          // the link to the host platform
    GameSettingsFile gameSettings;                     // the money rules and payout balances
    Journal journal;                                   // the accounting counters
    CImageLoader imageLoader;                          // turns pictures into textures
    FontLibrary fonts;                                 // the TrueType fonts in use
    ImageContext images;                               // what every image and text works with
    StatisticsText statisticsText;                     // the default font and the frame-rate text
    MediaFileAttachment mediaFiles;                    // lets the 3D library's loaders read the archives
    AnimationImages animatedImages;                    // each image's animations; the animated-items list
    AnimationNodes animatedNodes;                      // the animated-nodes list
    CameraMoves cameraMoves;                           // the active camera's moves
    CMediaLibrary media;                               // the game's media items
    LightAnimator lightAnimator;                       // plays light fades on its own thread
    LightFlicker lightFlicker;                         // flickers fire lights on its own thread
};

}  // namespace tavn

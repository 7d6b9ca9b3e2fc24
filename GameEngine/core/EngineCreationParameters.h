// The record a game fills to ask the engine for its environment: driver, sizes, colour depth,
// frame-rate cap, window mode, audio device and device switches. Cleared to zero before use.
#pragma once

#include <cstdint>

namespace tavn {

struct EngineCreationParameters {
    int32_t DriverType = 0;     // video driver code: 1-3 2D, 4-9 3D, 10 automatic
    int32_t DesignWidth = 0;    // width of the layout the game is drawn for
    int32_t DesignHeight = 0;   // height of that layout
    int32_t WindowWidth = 0;    // requested device width
    int32_t WindowHeight = 0;   // requested device height
    int32_t ColourBits = 0;     // bits per pixel; 0: 32
    int32_t FrameRate = 0;      // frame-rate cap; 0: the engine default
    bool Fullscreen = false;    // full screen instead of a window
    int32_t Reserved = 0;       // set to 0 when full screen
    int32_t AudioDevice = 0;    // 0 none, 1-3 an audio device kind
    bool ShowVideoLine = false; // console switch; always cleared by environment creation
    bool Physics = false;       // step a physics world on the environment thread
    bool StencilBuffer = false; // ask the 3D device for a stencil buffer
    bool AntiAlias = false;     // ask the 3D device for anti-aliasing
    bool Spare1 = false;        // cleared by environment creation
    bool Spare2 = false;        // not read
    bool NoMipMaps = false;     // textures without mip maps
    bool KeepWindow = false;    // leave window title, placement and showing to someone else
};

}  // namespace tavn

// What every image works with: the video device its pixels live on, the design-to-device scaling
// of the 2D layer, the display layers it may sit in, the picture loader and the media archive.
#pragma once

#include "archive/ArchiveSelection.h"
#include "core/DesignScaling.h"
#include "core/FrameTables.h"
#include "core/VideoDevice.h"

namespace tavn {

class CImageLoader;

struct ImageContext {
    VideoDevice* device = nullptr;             // the open device, or none
    const DesignScaling* scaling = nullptr;    // design-to-device factors, or none
    FrameTables* tables = nullptr;             // the display layers, or none
    CImageLoader* loader = nullptr;            // the process's picture loader
    const ArchiveSelection* archive = nullptr; // default archive and password, or none
};

}  // namespace tavn

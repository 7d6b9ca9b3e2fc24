// Joins the media files to each video device's file system as the device opens, so that the 3D
// library's loaders (meshes, and the textures a mesh names) read archive members by name.
#pragma once

#include "archive/ArchiveSelection.h"
#include "core/DeviceCompanion.h"
#include "core/VideoDevice.h"

namespace tavn {

class MediaFileAttachment final : public DeviceCompanion {
public:
    MediaFileAttachment(VideoDevice& device, const ArchiveSelection& selection) : device_(device), selection_(selection) {}

    void DeviceOpened() override;   // attaches the media files to a 3D device's file system
    void DeviceClosing() override {}  // the file system lets go of them with the device

private:
    VideoDevice& device_;                // the device whose file system reads the media
    const ArchiveSelection& selection_;  // the default archive and its password
};

}  // namespace tavn

/*
 * Attaches the media files to the device's file system, but only when a device exists.
 */
#include "archive/MediaFileAttachment.h"

#include "archive/MediaFileArchive.h"

namespace tavn {

void MediaFileAttachment::DeviceOpened() {
    if (device_.Device() != nullptr) AttachMediaFiles(*device_.Device()->getFileSystem(), selection_);
}

}  // namespace tavn

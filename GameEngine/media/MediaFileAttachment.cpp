/*
 * Once the video device has opened, attaches the media name resolver to its Irrlicht file system;
 * when there is no Irrlicht device, nothing is attached.
 */
#include "media/MediaFileAttachment.h"

#include "media/MediaFileArchive.h"

namespace tavn {

void MediaFileAttachment::DeviceOpened() {
    if (device_.Device() != nullptr) AttachMediaFiles(*device_.Device()->getFileSystem(), selection_);
}

}  // namespace tavn

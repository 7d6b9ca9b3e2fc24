// What images, texts and nodes on an environment rig's device work with.
#pragma once

#include "core/EnvironmentRig.h"
#include "render/ImageContext.h"

namespace tavn::test {

inline ImageContext RigImages(EnvironmentRig& rig, CImageLoader* loader, const ArchiveSelection* archive) {
    return ImageContext{&rig.environment.Device(), &rig.environment.Scaling(), &rig.environment.Tables(), loader, archive};
}

}  // namespace tavn::test

// The design-to-device scaling of the 2D layer: the game lays its screens out on a design size,
// and a design coordinate times the design-to-device factor is a device coordinate.
#pragma once

#include <cstdint>

namespace tavn {

struct DesignScaling {
    int32_t designWidth = 0;   // the game's layout size
    int32_t designHeight = 0;
    float toDeviceX = 1;       // device width / design width
    float toDeviceY = 1;       // device height / design height
    float toDesignX = 1;       // the inverses
    float toDesignY = 1;
    bool needed = false;       // the device size differs from the design size

    // The scaling between the sizes; factors stay 1 along a side that has no size.
    static DesignScaling Between(int32_t designWidth, int32_t designHeight, int32_t deviceWidth, int32_t deviceHeight) {
        DesignScaling scaling;
        scaling.designWidth = designWidth;
        scaling.designHeight = designHeight;
        if (designWidth > 0 && deviceWidth > 0) {
            scaling.toDeviceX = static_cast<float>(deviceWidth) / static_cast<float>(designWidth);
            scaling.toDesignX = static_cast<float>(designWidth) / static_cast<float>(deviceWidth);
        }
        if (designHeight > 0 && deviceHeight > 0) {
            scaling.toDeviceY = static_cast<float>(deviceHeight) / static_cast<float>(designHeight);
            scaling.toDesignY = static_cast<float>(designHeight) / static_cast<float>(deviceHeight);
        }
        scaling.needed = designWidth != deviceWidth || designHeight != deviceHeight;
        return scaling;
    }
};

}  // namespace tavn

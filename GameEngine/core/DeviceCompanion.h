// What lives exactly as long as the video device: made when a device has opened and released
// before it closes (textures belong to the device). The text module's default font and frame-rate
// text implement it.
#pragma once

namespace tavn {

class DeviceCompanion {
public:
    virtual ~DeviceCompanion() = default;
    virtual void DeviceOpened() = 0;   // the device is open and ready to draw
    virtual void DeviceClosing() = 0;  // the device is about to close
};

}  // namespace tavn

// What environment creation and end frame need of the audio device: creating it by its device
// code, releasing it, and the 3D listener that follows the camera. The audio module implements it.
#pragma once

#include <vector3d.h>

namespace tavn {

class AudioDevices {
public:
    virtual ~AudioDevices() = default;
    virtual bool CreateAudioDevice(int code) = 0;  // device kinds 1 to 3; true when it exists
    virtual void TeardownAudioDevice() = 0;        // releases the device
    virtual bool ListenerExists() const = 0;       // a 3D listener is in use
    virtual void MoveListener(const irr::core::vector3df& position) = 0;
};

}  // namespace tavn

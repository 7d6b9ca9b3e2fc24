// The devices the start-up routines create and tear down: the environment (window, video device,
// environment thread) and the audio device.
#pragma once

#include "core/EngineCreationParameters.h"

namespace tavn {

class EngineDevices {
public:
    virtual ~EngineDevices() = default;
    // Merges the record with the terminal's settings and opens every requested device; true when
    // they all exist (a failure has been reported).
    virtual bool CreateEnvironment(const EngineCreationParameters& parameters) = 0;
    virtual void TeardownAudio() = 0;        // releases the audio device
    virtual void TeardownEnvironment() = 0;  // saves the window position, stops the thread, releases the device
};

}  // namespace tavn

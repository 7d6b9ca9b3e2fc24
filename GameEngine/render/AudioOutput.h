// Opening the sound output: the default output, or OpenAL's silent null output when the machine
// has none, so that the game also runs on a terminal or desktop without sound.
#pragma once

#include "render/OpenAlTypes.h"

namespace tavn {

// The opened output, or null when none opens. The choice of the silent output is made once, before
// the first call into OpenAL, and logged on the error stream.
ALCdevice* OpenAudioOutput();

// True when the output in use is the silent one chosen for want of a sound output.
bool SilentOutputChosen();

}  // namespace tavn

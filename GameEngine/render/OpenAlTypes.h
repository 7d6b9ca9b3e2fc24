// The audio library's handle and name types, declared as OpenAL declares them, so that headers
// need not include the library: only the sources that call it do (and the compiler checks there
// that both declarations agree).
#pragma once

struct ALCdevice_struct;
struct ALCcontext_struct;
using ALCdevice = ALCdevice_struct;    // an output device
using ALCcontext = ALCcontext_struct;  // a device's context
using ALuint = unsigned int;           // a source or buffer name
using ALint = int;                     // a signed value or state
using ALenum = int;                    // a format or parameter code

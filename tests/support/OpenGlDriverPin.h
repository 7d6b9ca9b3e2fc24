// Keeps the OpenGL driver loaded for the rest of the process, so that the leak check at exit sees
// it as it was while drawing. The driver is otherwise unloaded each time a display connection
// closes: the blocks its globals held then count as leaks, and their stacks end in an unnamed
// module that no suppression can name. Kept loaded, its globals still hold what they hold, and
// whatever it really leaks is reported under the driver's own name, which the suppression file
// leaves out; leaks of the program itself are reported as before.
#pragma once

namespace tavn::test {

// Loads the driver the display's OpenGL would use and keeps every module that came with it.
// Once per process; nothing without a display.
void KeepOpenGlDriverLoaded();

}  // namespace tavn::test

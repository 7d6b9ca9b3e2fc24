/*
 * Runs one screen's frames: one input flush, then per frame begin, step, edge clear, end, edge
 * clear, until done or quit.
 */
#include "core/ScreenFrames.h"

namespace tavn {

void RunScreenFrames(ScreenFrameCalls& calls, const ScreenStep& step) {
    calls.FlushInput();
    bool goingOn = true;
    while (goingOn) {
        calls.BeginFrame();
        goingOn = step();
        calls.ClearInputEdges();
        calls.EndFrame();
        calls.ClearInputEdges();
        if (calls.QuitRequested()) return;
    }
}

}  // namespace tavn

// The frame loop every screen runs: flush input once as the screen is entered, then per frame
// begin frame, one step of the screen, clear input edges, end frame (draw and present), clear
// input edges, and leave when the screen is done or the QuitRequest is raised. The environment
// offers the calls; screens give only their step.
#pragma once

#include <functional>

namespace tavn {

// The calls a screen's frame is made of.
class ScreenFrameCalls {
public:
    virtual ~ScreenFrameCalls() = default;
    virtual void FlushInput() = 0;             // clears the input state and drops pending input
    virtual bool BeginFrame() = 0;             // pumps input and starts the scene
    virtual void ClearInputEdges() = 0;        // clears the input edge flags
    virtual bool EndFrame() = 0;               // draws, presents and holds the frame rate
    virtual bool QuitRequested() const = 0;    // the QuitRequest is raised
};

// One step of a screen's own logic, reading the input; false once the screen is done, which still
// lets this frame be drawn.
using ScreenStep = std::function<bool()>;

// Runs the screen's frames until its step is done or the QuitRequest is raised.
void RunScreenFrames(ScreenFrameCalls& calls, const ScreenStep& step);

}  // namespace tavn

// The front-end's hold on the scene's items: found by name and copy index on every use (an item
// the library does not hold is none, never another item), and the moves the screen gives them:
// fades, delayed appearances, drum presses and sounds.
#pragma once

#include "scene/CAnimation.h"

namespace tavn {
struct ProcessObjects;
class CImage2D;
class CNode3D;
}  // namespace tavn

namespace wyndale {

class FrontEndItems {
public:
    explicit FrontEndItems(tavn::ProcessObjects& objects) : objects_(objects) {}

    tavn::CImage2D* Image(const char* name, int index = 0) const;  // an image item, or none
    tavn::CNode3D* Node(const char* name, int index = 0) const;    // a model or rectangle item, or none
    void Play(const char* sound) const;                            // once, from the start

    // Shows the image at once and fades it in over the seconds.
    void FadeIn(tavn::CImage2D* image, float seconds) const;
    // Fades the image out from the alpha over the seconds, then hides it.
    void FadeOut(tavn::CImage2D* image, float fromAlpha, float seconds) const;
    // Shows the image, which stays clear for the wait and then fades in over the seconds.
    void AppearAfter(tavn::CImage2D* image, float wait, float seconds) const;
    // Appends an alpha path from 0.001 to 1 over the seconds and animates the image.
    void AppendFadeIn(tavn::CImage2D* image, float seconds) const;
    // The drum gives a little under the touch and springs back.
    void PressDrum(tavn::CNode3D* drum) const;
    // Swells the image a little and back; the pulse's animation.
    const tavn::CAnimation* Pulse(tavn::CImage2D* image) const;

private:
    tavn::AnimationTiming Timing() const;

    tavn::ProcessObjects& objects_;  // the media library and the animation lists
};

}  // namespace wyndale

/*
 * Finds the front-end's images, models and sounds by name and copy index in the media library, and
 * builds their animations. Each move clears or appends to the item's list in the process's
 * animation lists, then starts the list with Animate. Image fades run alpha between kClear and
 * full; FadeOut ends with a Hide step, and AppearAfter puts a Wait step before its fade.
 */
#include "game/frontend/FrontEndItems.h"

#include "app/ProcessObjects.h"
#include "game/scene/NamedMedia.h"
#include "render/CImage2D.h"
#include "render/CSound.h"
#include "scene/CNode3D.h"

namespace wyndale {
namespace {

constexpr float kClear = 0.001f;       // the alpha of a faded-out image
constexpr float kOpaque = 1.0f;
constexpr float kDrumGive = 0.98f;     // a pressed drum's scale
constexpr float kDrumPressSeconds = 0.15f;
constexpr float kPulseScale = 1.15f;
constexpr float kPulseSeconds = 0.15f;

}  // namespace

tavn::CImage2D* FrontEndItems::Image(const char* name, int index) const { return FindNamed<tavn::CImage2D>(objects_.media, name, index); }

tavn::CNode3D* FrontEndItems::Node(const char* name, int index) const { return FindNamed<tavn::CNode3D>(objects_.media, name, index); }

// A sound that is not in the library is skipped without error.
void FrontEndItems::Play(const char* sound) const {
    if (tavn::CSound* found = FindNamed<tavn::CSound>(objects_.media, sound)) found->Play();
}

// Each animation gets timing built from the pacer and the clock at the moment it is created.
tavn::AnimationTiming FrontEndItems::Timing() const {
    return tavn::AnimationTiming::Of(objects_.environment.Pacer(), objects_.services.Clock());
}

// Nothing is cleared and visibility is not touched, so the fade queues after any steps already on
// the list; AppearAfter relies on this to put the fade after its wait.
void FrontEndItems::AppendFadeIn(tavn::CImage2D* image, float seconds) const {
    if (image == nullptr) return;
    objects_.animatedImages.Append(
        *image, tavn::CAnimation::CreateScalar(Timing(), tavn::AnimationKind::Alpha, kClear, kOpaque, seconds, false, false, false));
    objects_.animatedImages.Animate(*image);
}

void FrontEndItems::FadeIn(tavn::CImage2D* image, float seconds) const {
    if (image == nullptr) return;
    image->visible = true;
    objects_.animatedImages.ClearAnimations(*image);
    AppendFadeIn(image, seconds);
}

void FrontEndItems::FadeOut(tavn::CImage2D* image, float fromAlpha, float seconds) const {
    if (image == nullptr) return;
    tavn::AnimationImages& animations = objects_.animatedImages;
    animations.ClearAnimations(*image);
    // Scale goes back to 1 after the clear, so a scale animation cut off by the clear leaves the
    // image at full size.
    image->scaleX = image->scaleY = 1;
    animations.Append(*image, tavn::CAnimation::CreateScalar(Timing(), tavn::AnimationKind::Alpha, fromAlpha, kClear, seconds,
                                                             true, false, false));
    animations.Append(*image, tavn::CAnimation::CreateTimer(Timing(), tavn::AnimationKind::Hide));
    animations.Animate(*image);
}

void FrontEndItems::AppearAfter(tavn::CImage2D* image, float wait, float seconds) const {
    if (image == nullptr) return;
    image->visible = true;
    objects_.animatedImages.ClearAnimations(*image);
    objects_.animatedImages.Append(*image, tavn::CAnimation::CreateTimer(Timing(), tavn::AnimationKind::Wait, wait));
    // Alpha is set to clear before the fade is appended, so the image stays unseen through the
    // wait.
    image->alpha = kClear;
    AppendFadeIn(image, seconds);
}

// Uses the drum's own animation list rather than the image lists, clearing any press already
// running.
void FrontEndItems::PressDrum(tavn::CNode3D* drum) const {
    if (drum == nullptr) return;
    drum->ClearAnimations();
    drum->animations.Append(tavn::CAnimation::CreateScalar(Timing(), tavn::AnimationKind::Scale, 1.0f, kDrumGive,
                                                           kDrumPressSeconds, false, true, false));
    tavn::AnimationNodes::Animate(*drum);
}

// Returns the appended pulse, so a caller can later clear just that animation, as PollCredit does.
const tavn::CAnimation* FrontEndItems::Pulse(tavn::CImage2D* image) const {
    if (image == nullptr) return nullptr;
    const tavn::CAnimation* pulse = objects_.animatedImages.Append(
        *image, tavn::CAnimation::CreateScalar(Timing(), tavn::AnimationKind::Scale, 1.0f, kPulseScale, kPulseSeconds, false, true, false));
    objects_.animatedImages.Animate(*image);
    return pulse;
}

}  // namespace wyndale

// The image side of animation: each image's ordered animations, the image animation step that an
// image's update callback runs each frame, and the animated-items list that owns images made only
// to be animated away (flying texts and the like) until their Delete when done fires or the
// game's objects are released.
//
// An image's animations live here from the first use of Animations until its animations are over
// (the step clears the update callback), the image is destroyed by Delete when done, or Forget.
// An owner that destroys an image while it is still animated calls Forget first.
//
// A Delete when done destroys an image the list owns; an image owned elsewhere (by the media
// library) only leaves every display layer, so that its owner keeps a live object. Main thread
// only; the frame's walks of the display layers allow an image to go during its callback.
#pragma once

#include "core/FrameTables.h"
#include "render/CImage2D.h"
#include "scene/AnimationList.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace tavn {

class AnimationImages {
public:
    // `tables` holds the display layers that images owned elsewhere leave on Delete when done.
    explicit AnimationImages(FrameTables* tables = nullptr) : tables_(tables) {}
    ~AnimationImages();  // destroys the images still listed
    AnimationImages(const AnimationImages&) = delete;
    AnimationImages& operator=(const AnimationImages&) = delete;

    // The image's animations, an empty list on first use.
    AnimationList& Animations(CImage2D& image);
    // Appends the animation to the image's list and returns it; none is ignored.
    CAnimation* Append(CImage2D& image, std::unique_ptr<CAnimation> animation);
    size_t AnimationCount(const CImage2D& image) const;
    // Sets the image's update callback to the image animation step over all its animations.
    void Animate(CImage2D& image);
    // One frame of the image's animations, or only the one at `index` (-1 for all); clears the
    // update callback once nothing ran, and destroys the image when its Delete when done fired.
    // Always true.
    bool ImageAnimationStep(CImage2D* image, int index);
    // Destroys that animation of the image (every one when none is given); the update callback
    // stays set, and the next step finds nothing to run and clears it.
    void ClearAnimations(CImage2D& image, const CAnimation* one = nullptr);
    // Drops the image's animations and its update callback, before its owner destroys it.
    void Forget(CImage2D& image);

    // Takes the image into the animated-items list and returns it; none is ignored.
    CImage2D* Add(std::unique_ptr<CImage2D> image);
    bool Contains(const CImage2D* image) const;
    size_t Count() const { return images_.size(); }
    void ReleaseAll();  // destroys every listed image

private:
    // One image's animations, and what its update callback needs to find them.
    struct ImageAnimations {
        AnimationImages* owner = nullptr;  // this object
        CImage2D* image = nullptr;         // the animated image
        AnimationList list;                // its animations, in order
    };

    ImageAnimations& Record(CImage2D& image);  // made on first use
    static bool RunAll(void* context);         // the update callback
    static void Apply(CImage2D& image, const CAnimation& animation);
    void DeleteImage(CImage2D& image);

    FrameTables* tables_;  // the display layers, or none
    std::unordered_map<const CImage2D*, std::unique_ptr<ImageAnimations>> lists_;  // by image
    std::vector<std::unique_ptr<CImage2D>> images_;  // the animated-items list, owned
};

}  // namespace tavn

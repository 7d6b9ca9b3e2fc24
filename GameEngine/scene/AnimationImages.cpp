/*
 * Keeps one record per image, holding its animation list and pointers back to this object and the
 * image, and runs the list from the image's update callback. Animate points the callback at RunAll
 * with the record as context. RunAll forwards to ImageAnimationStep, which applies each running
 * animation's current value to the image. On a frame where nothing ran, the step clears the
 * callback and either deletes the image or drops its record once the list is empty. Images made
 * only to be animated are owned in images_ until DeleteImage or ReleaseAll destroys them.
 */
#include "scene/AnimationImages.h"

#include "scene/AnimationColour.h"

#include <algorithm>

namespace tavn {

AnimationImages::~AnimationImages() { ReleaseAll(); }

AnimationImages::ImageAnimations& AnimationImages::Record(CImage2D& image) {
    // operator[] inserts a null entry on first use. The unique_ptr keeps the record's address
    // stable across rehashing, which matters because callbacks hold that address as raw context.
    std::unique_ptr<ImageAnimations>& record = lists_[&image];
    if (record == nullptr) {
        record = std::make_unique<ImageAnimations>();
        record->owner = this;
        record->image = &image;
    }
    return *record;
}

AnimationList& AnimationImages::Animations(CImage2D& image) { return Record(image).list; }

CAnimation* AnimationImages::Append(CImage2D& image, std::unique_ptr<CAnimation> animation) {
    if (animation == nullptr) return nullptr;
    return Animations(image).Append(std::move(animation));
}

size_t AnimationImages::AnimationCount(const CImage2D& image) const {
    const auto found = lists_.find(&image);
    return found == lists_.end() ? 0 : found->second->list.Count();
}

void AnimationImages::Animate(CImage2D& image) {
    // The context stays valid until the image's entry leaves lists_.
    image.update = FrameCallback{&RunAll, &Record(image)};
}

bool AnimationImages::RunAll(void* context) {
    auto* record = static_cast<ImageAnimations*>(context);
    return record->owner->ImageAnimationStep(record->image, AnimationList::kAll);
}

bool AnimationImages::ImageAnimationStep(CImage2D* image, int index) {
    if (image == nullptr) return true;
    const auto found = lists_.find(image);
    AnimationWalk walk;
    if (found != lists_.end()) walk = found->second->list.Run(index, [image](const CAnimation& animation) { Apply(*image, animation); });
    // If any animation ran, the callback stays for the next frame.
    if (!walk.nothingRan) return true;
    // The callback is cleared before the image may be destroyed. A non-empty list whose animations
    // did not run keeps its record.
    image->update = {};
    if (walk.deleteItem) {
        DeleteImage(*image);
    } else if (found != lists_.end() && found->second->list.Empty()) {
        lists_.erase(found);
    }
    return true;
}

void AnimationImages::Apply(CImage2D& image, const CAnimation& animation) {
    const irr::core::vector3df& value = animation.Current();
    switch (animation.Kind()) {
        case AnimationKind::Move:
            // Move, scale, alpha and rotation change only visible images. Show and Hide act on any
            // image.
            if (!image.visible) break;
            image.x = value.X;
            image.y = value.Y;
            break;
        case AnimationKind::Scale:
            if (!image.visible) break;
            image.scaleX = value.X;
            image.scaleY = value.X;
            break;
        case AnimationKind::Alpha:
            if (image.visible) image.alpha = value.X;
            break;
        case AnimationKind::Rotation:
            if (image.visible) image.angle = value.X;
            break;
        case AnimationKind::Show:
        case AnimationKind::Hide:
            // A zero value does nothing. Otherwise blinking stops and visibility is set.
            if (value.X == 0) break;
            image.blinkInterval = 0;
            image.visible = animation.Kind() == AnimationKind::Show;
            break;
        case AnimationKind::Colour:
            image.colour = AnimationColour(value).color;
            break;
        default:
            break;
    }
}

void AnimationImages::ClearAnimations(CImage2D& image, const CAnimation* one) {
    const auto found = lists_.find(&image);
    if (found != lists_.end()) found->second->list.Clear(one);
}

void AnimationImages::Forget(CImage2D& image) {
    const auto found = lists_.find(&image);
    if (found == lists_.end()) return;
    // The callback is cleared only if it still points at this record, so a callback set elsewhere
    // survives.
    if (image.update.context == found->second.get()) image.update = {};
    lists_.erase(found);
}

// The image's animations go first; then the image itself when the list owns it, or out of every
// display layer when someone else does.
void AnimationImages::DeleteImage(CImage2D& image) {
    lists_.erase(&image);
    const auto listed = std::find_if(images_.begin(), images_.end(), [&image](const std::unique_ptr<CImage2D>& entry) { return entry.get() == &image; });
    if (listed == images_.end()) {
        if (tables_ != nullptr) tables_->RemoveFromAllLayers(&image);
        return;
    }
    // The image is moved out so images_ no longer lists it when its destructor runs at the end of
    // scope.
    std::unique_ptr<CImage2D> leaving = std::move(*listed);
    images_.erase(listed);
}

CImage2D* AnimationImages::Add(std::unique_ptr<CImage2D> image) {
    if (image == nullptr) return nullptr;
    images_.push_back(std::move(image));
    return images_.back().get();
}

bool AnimationImages::Contains(const CImage2D* image) const {
    return std::any_of(images_.begin(), images_.end(), [image](const std::unique_ptr<CImage2D>& listed) { return listed.get() == image; });
}

void AnimationImages::ReleaseAll() {
    while (!images_.empty()) {
        // Each image is destroyed after leaving images_. Its record is erased too, so no record
        // outlives its image.
        std::unique_ptr<CImage2D> leaving = std::move(images_.back());
        images_.pop_back();
        lists_.erase(leaving.get());
    }
}

}  // namespace tavn

/*
 * SceneItems finds the scene's images, nodes, sounds and fonts by name and index, and wraps the
 * common operations on them; a lookup that finds nothing turns the operation into a no-op. Make
 * builds an animation from a spec, either as a timer or as a motion whose relative endpoints are
 * resolved against the item's current position. Append and Animate attach these animations to 2D
 * images through the shared animated-image list, or to a 3D node's own list. Float prints text
 * into a new image on the overlay layer. ScreenOf and WorldUnder convert between world points and
 * design coordinates using the environment's scaling.
 */
#include "game/gamescreen/SceneItems.h"

#include "app/ProcessObjects.h"
#include "game/scene/NamedMedia.h"
#include "game/scene/SceneNames.h"
#include "render/CSound.h"
#include "scene/AnimationNodes.h"

namespace wyndale {
namespace {

using tavn::AnimationKind;

// These kinds only wait or switch visibility, so Make builds them with CreateTimer from the
// seconds alone and ignores from, to and the other flags.
bool IsTimer(AnimationKind kind) {
    return kind == AnimationKind::Wait || kind == AnimationKind::Show || kind == AnimationKind::Hide ||
           kind == AnimationKind::DeleteWhenDone;
}

}  // namespace

SceneItems::SceneItems(GameScene& gameScene) : scene(gameScene), objects(gameScene.objects) {}

tavn::CImage2D* SceneItems::Image(const char* name, int index) { return FindNamed<tavn::CImage2D>(objects.media, name, index); }

tavn::CNode3D* SceneItems::Node(const char* name, int index) { return FindNamed<tavn::CNode3D>(objects.media, name, index); }

// A negative position, or one at or past kCardObjects, gives nullptr instead of indexing
// scene.cards.
tavn::CNode3D* SceneItems::Card(int position) {
    return position >= 0 && position < kCardObjects ? scene.cards[static_cast<size_t>(position)] : nullptr;
}

tavn::CSound* SceneItems::Sound(const char* name) { return FindNamed<tavn::CSound>(objects.media, name); }

// Play, PlayLooped and Stop do nothing when no sound has that name.
void SceneItems::Play(const char* sound) {
    if (tavn::CSound* found = Sound(sound)) found->Play();
}

void SceneItems::PlayLooped(const char* sound) {
    if (tavn::CSound* found = Sound(sound)) found->PlayLooped();
}

void SceneItems::Stop(const char* sound) {
    if (tavn::CSound* found = Sound(sound)) found->Stop();
}

bool SceneItems::IsPlaying(const char* sound) {
    tavn::CSound* found = Sound(sound);
    return found != nullptr && found->IsPlaying();
}

// Both the font and the target image must exist, or nothing is printed; the text goes in as the
// "%s" argument so a % inside it is not read as a format directive.
void SceneItems::Print(const char* font, const char* item, int index, const std::string& text) {
    tavn::CText2D* found = scene.Font(font);
    tavn::CImage2D* image = Image(item, index);
    if (found != nullptr && image != nullptr) found->PrintToImage(*image, "%s", text.c_str());
}

void SceneItems::PrintFit(const char* font, const char* item, int index, int maxWidth, int maxHeight, const std::string& text) {
    tavn::CText2D* found = scene.Font(font);
    tavn::CImage2D* image = Image(item, index);
    if (found != nullptr && image != nullptr) found->PrintToImageFit(*image, maxWidth, maxHeight, "%s", text.c_str());
}

// The text colour and the first gradient colour both take first, so the gradient runs from first
// to second.
void SceneItems::SetColours(tavn::CText2D& font, uint32_t first, uint32_t second) {
    font.textColour = first;
    font.gradientColour1 = first;
    font.gradientColour2 = second;
}

void SceneItems::SetColours(const char* font, uint32_t first, uint32_t second) {
    if (tavn::CText2D* found = scene.Font(font)) SetColours(*found, first, second);
}

// With spec.relative the endpoints are offsets from origin, e.g. origin (100,50,0) and from
// (0,-20,0) start the motion at (100,30,0).
std::unique_ptr<tavn::CAnimation> SceneItems::Make(const AnimationSpec& spec, const Vector3& origin) const {
    const tavn::AnimationTiming timing = tavn::AnimationTiming::Of(objects.environment.Pacer(), objects.services.Clock());
    if (IsTimer(spec.kind)) return tavn::CAnimation::CreateTimer(timing, spec.kind, spec.seconds);
    const Vector3 from = spec.relative ? origin + spec.from : spec.from;
    const Vector3 to = spec.relative ? origin + spec.to : spec.to;
    return tavn::CAnimation::Create(timing, spec.kind, from, to, spec.seconds, spec.blocking, spec.back, spec.loop);
}

// An image's origin is its current x and y with z at 0; a node's origin is GetPosition.
tavn::CAnimation* SceneItems::Append(tavn::CImage2D& image, const AnimationSpec& spec) {
    return objects.animatedImages.Append(image, Make(spec, {image.x, image.y, 0}));
}

tavn::CAnimation* SceneItems::Append(tavn::CNode3D& node, const AnimationSpec& spec) {
    return node.animations.Append(Make(spec, node.GetPosition()));
}

void SceneItems::ClearAnimations(tavn::CImage2D& image) { objects.animatedImages.ClearAnimations(image); }

// With keep false, earlier animations are cleared so the specs replace them instead of queuing
// after them.
void SceneItems::Animate(tavn::CImage2D& image, const AnimationSpecs& specs, bool keep) {
    if (!keep) ClearAnimations(image);
    for (const AnimationSpec& spec : specs) Append(image, spec);
    objects.animatedImages.Animate(image);
}

void SceneItems::Animate(tavn::CNode3D& node, const AnimationSpecs& specs, bool keep) {
    if (!keep) node.ClearAnimations();
    for (const AnimationSpec& spec : specs) Append(node, spec);
    tavn::AnimationNodes::Animate(node);
}

// Clears the image's animations and blinking as well as hiding it.
void SceneItems::Hide(tavn::CImage2D* image) {
    if (image == nullptr) return;
    ClearAnimations(*image);
    image->blinkInterval = 0;
    image->visible = false;
}

// Hides each copy, indexes 0 to CountMedia(name) minus one.
void SceneItems::HideAll(const char* name) {
    const int copies = objects.media.CountMedia(name);
    for (int index = 0; index < copies; ++index) Hide(Image(name, index));
}

// Placing an image also makes it visible.
void SceneItems::Place(tavn::CImage2D* image, ScreenPoint at, float alpha) {
    if (image == nullptr) return;
    image->x = static_cast<float>(at.x);
    image->y = static_cast<float>(at.y);
    image->alpha = alpha;
    image->visible = true;
}

void SceneItems::ApplyBefore(tavn::CText2D& font, FontColours colours) {
    if (colours == FontColours::GreyWhite) SetColours(font, kGrey, kWhite);
    if (colours == FontColours::RedBlack) SetColours(font, kRed, kBlack);
}

void SceneItems::ApplyAfter(tavn::CText2D& font, ColoursAfter colours) {
    if (colours == ColoursAfter::RedYellow) SetColours(font, kRed, kYellow);
    if (colours == ColoursAfter::BlackWhite) SetColours(font, kBlack, kWhite);
}

// Returns nullptr when the font is missing. The font's size is saved, replaced by text.size if
// that is non-zero, and restored after printing. ApplyBefore colours run before printing and
// ApplyAfter colours after, so the shared font is left in the after colours. Fit printing is used
// when either fit dimension is non-zero.
tavn::CImage2D* SceneItems::Float(const FloatingText& text, ScreenPoint start, float scale) {
    tavn::CText2D* font = scene.Font(text.font);
    if (font == nullptr) return nullptr;
    auto image = std::make_unique<tavn::CImage2D>(objects.images);
    const int size = font->size;
    if (text.size != 0) font->size = text.size;
    ApplyBefore(*font, text.before);
    if (text.fitWidth != 0 || text.fitHeight != 0) {
        font->PrintToImageFit(*image, text.fitWidth, text.fitHeight, "%s", text.text.c_str());
    } else {
        font->PrintToImage(*image, "%s", text.text.c_str());
    }
    font->size = size;
    ApplyAfter(*font, text.after);
    image->x = static_cast<float>(start.x);
    image->y = static_cast<float>(start.y);
    image->scaleX = image->scaleY = scale;
    image->blinkInterval = text.blink;
    tavn::CImage2D* item = objects.animatedImages.Add(std::move(image));
    objects.environment.Tables().Layer(kOverlayLayer).Add(item);
    Animate(*item, text.animations);
    // When stepAtOnce is set, an animation step is run on the new image within this call.
    if (text.stepAtOnce) objects.animatedImages.ImageAnimationStep(item, -1);
    return item;
}

// A point with no screen position gives a default ScreenPoint. Otherwise device pixels are scaled
// to design units, e.g. device X 960 with toDesignX 0.5 gives 480.
ScreenPoint SceneItems::ScreenOf(const Vector3& point) {
    const std::optional<irr::core::position2di> device = objects.projection.ScreenPositionOf(point);
    if (!device) return {};
    const tavn::DesignScaling& scaling = objects.environment.Scaling();
    return {static_cast<int>(static_cast<float>(device->X) * scaling.toDesignX),
            static_cast<int>(static_cast<float>(device->Y) * scaling.toDesignY)};
}

// Design coordinates are scaled to device pixels, then projected at the depth of card 0, or of
// tableau position 0 when that card is missing.
Vector3 SceneItems::WorldUnder(float x, float y) {
    const tavn::DesignScaling& scaling = objects.environment.Scaling();
    tavn::CNode3D* card = Card(0);
    const float depth = card != nullptr ? card->GetPosition().Z : TableauPosition(0).Z;
    return objects.projection.WorldPointUnder(static_cast<int>(x * scaling.toDeviceX), static_cast<int>(y * scaling.toDeviceY), depth);
}

}  // namespace wyndale

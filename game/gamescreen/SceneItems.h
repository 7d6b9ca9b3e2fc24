// The game screen's hands on the scene: items, nodes, sounds and fonts found by name through the
// media library on every use (never kept), texts printed into items, animation lists made from
// their descriptions, floating texts, and the projections between card space and the screen.
// A missing item, node, sound or font is passed over: the screen shows what there is.
#pragma once

#include "game/gamescreen/GamePresentation.h"
#include "game/scene/GameScene.h"
#include "render/CImage2D.h"
#include "scene/CNode3D.h"

#include <cstdint>
#include <string>

namespace tavn {
class CSound;
}

namespace wyndale {

class SceneItems {
public:
    explicit SceneItems(GameScene& scene);

    tavn::CImage2D* Image(const char* name, int index = 0);  // none unless the item holds an image
    tavn::CNode3D* Node(const char* name, int index = 0);
    tavn::CNode3D* Card(int position);                        // card object 0..51, or none
    void Play(const char* sound);
    void PlayLooped(const char* sound);
    void Stop(const char* sound);
    bool IsPlaying(const char* sound);

    // Text into an item at the font's size, or fitted (kUnbounded: no limit on that side).
    void Print(const char* font, const char* item, int index, const std::string& text);
    void PrintFit(const char* font, const char* item, int index, int maxWidth, int maxHeight, const std::string& text);
    static void SetColours(tavn::CText2D& font, uint32_t first, uint32_t second);
    void SetColours(const char* font, uint32_t first, uint32_t second);

    // Animations of an item or node made from their descriptions; `origin` is where relative
    // paths start. The list is cleared first unless `keep` is set; the item is then animated.
    void Animate(tavn::CImage2D& image, const AnimationSpecs& specs, bool keep = false);
    void Animate(tavn::CNode3D& node, const AnimationSpecs& specs, bool keep = false);
    tavn::CAnimation* Append(tavn::CImage2D& image, const AnimationSpec& spec);
    tavn::CAnimation* Append(tavn::CNode3D& node, const AnimationSpec& spec);
    void ClearAnimations(tavn::CImage2D& image);
    // Hidden, its animations removed and its blinking stopped; every copy of the name.
    void HideAll(const char* name);
    void Hide(tavn::CImage2D* image);
    void Place(tavn::CImage2D* image, ScreenPoint at, float alpha);

    // A new text item on the overlay layer, printed, placed and set going; none without its font.
    tavn::CImage2D* Float(const FloatingText& text, ScreenPoint start, float scale = 1);

    // The design-screen point of a world point, and the world point under a design-screen point
    // at the depth of card object 0.
    ScreenPoint ScreenOf(const Vector3& point);
    Vector3 WorldUnder(float x, float y);
    Vector3 WorldUnder(const tavn::CImage2D& image) { return WorldUnder(image.x, image.y); }

    GameScene& scene;
    tavn::ProcessObjects& objects;

private:
    std::unique_ptr<tavn::CAnimation> Make(const AnimationSpec& spec, const Vector3& origin) const;
    tavn::CSound* Sound(const char* name);
    void ApplyBefore(tavn::CText2D& font, FontColours colours);
    static void ApplyAfter(tavn::CText2D& font, ColoursAfter colours);
};

}  // namespace wyndale

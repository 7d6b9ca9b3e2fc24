// The engine's handle on one object of the 3D scene: a model (a mesh file placed in the scene) or
// a rectangle (a flat picture that always faces the camera). It wraps one scene node of the 3D
// library and adds a name, an alpha value, the rectangle's size in screen widths, an update
// callback and a blink interval, and sits in the frame calls' node table while it has content.
//
// Nothing of the scene is touched unless the open video device is a 3D device: creation then
// succeeds without content, getters answer zero, hit tests miss and stored values are kept.
#pragma once

#include "core/IrrlichtRef.h"
#include "core/SceneItem.h"
#include "render/ImageContext.h"
#include "scene/AnimationList.h"
#include "scene/FacingQuadSceneNode.h"

#include <cstdarg>
#include <functional>
#include <optional>
#include <string>

namespace tavn {

class AnimationNodes;
class CNode3D;

// Called once per frame with the node; false asks the frame to clear it.
using NodeUpdate = bool (*)(CNode3D& node, int argument);

constexpr int kModelNode = 0;      // a node of a mesh file
constexpr int kRectangleNode = 1;  // a node of a camera-facing picture

// What a rectangle is made of.
struct RectangleRecord {
    int kind = kRectangleNode;
    irr::scene::ISceneNode* parent = nullptr;       // or none
    const char* textureName = nullptr;              // a picture or pack member name, or none
    irr::video::ITexture* texture = nullptr;        // used when no name is given
    irr::core::vector3df position;
};

class CNode3D final : public SceneItem {
public:
    static constexpr size_t kMaxName = 128;          // names are kept to 127 characters
    static constexpr int kTextureLayers = 4;
    static constexpr irr::s32 kTransparentAlphaChannel = 13;  // material type of rectangles
    static constexpr const char* kRectangleLog = "CNode3D::Rectangle";

    explicit CNode3D(const ImageContext& context);
    ~CNode3D() override;  // releases the content
    CNode3D(const CNode3D&) = delete;
    CNode3D& operator=(const CNode3D&) = delete;

    bool CreateRectangle(const RectangleRecord& record);
    // Sets the rectangle's texture: a pack member ("pack.tid>>member"), a picture name, or the
    // texture when the name is null; neither clears it. True on a model without doing anything.
    bool Rectangle(const char* textureName, irr::video::ITexture* texture = nullptr);
    bool LoadModel(const std::string& fileName, irr::scene::ISceneNode* parent = nullptr);
    void Release();  // frees the scene content and leaves the node table

    void SetPosition(float x, float y, float z);
    irr::core::vector3df GetPosition() const;
    void SetRotation(float x, float y, float z);  // degrees
    irr::core::vector3df GetRotation() const;
    void SetScale(float x, float y, float z);     // a rectangle's quad follows; needs content
    void SetUniformScale(float scale) { SetScale(scale, scale, scale); }
    const irr::core::vector3df& Scale() const { return scale_; }
    bool SetVisible(bool visible);  // the visibility before the call
    bool IsVisible() const;
    void SetAlpha(float alpha);     // clamped to 0..1; a rectangle's corners take it
    float Alpha() const { return alpha_; }
    float GetWidth() const;
    bool HitTest(int x, int y) const;  // the touch falls on the screen projection of the bounding box

    // The first material from `first` on with a texture whose name begins `textureName` (case-blind,
    // over the texture name's length); -1 when none.
    int FindMaterial(const std::string& textureName, int first) const;
    int SetMaterialTexture(int layer, irr::video::ITexture* texture);  // materials changed
    int SetMaterialType(int type);
    // A flag by the game's numbering: 3 lighting, 8 trilinear filter, 9 anisotropic filter.
    int SetMaterialFlag(int flag, bool value);
    bool SetMaterialColours(bool lighting, const char* textureName, std::optional<irr::video::SColor> specular,
                            std::optional<irr::video::SColor> emissive, std::optional<irr::video::SColor> diffuse,
                            std::optional<irr::video::SColor> ambient);
    // Colours every vertex of the mesh's buffers, skipping buffers with a texture named like `textureName`.
    static bool SetMeshColour(irr::scene::IMesh* mesh, irr::video::SColor colour, const char* textureName);

    void SetName(const char* format, ...) __attribute__((format(printf, 2, 3)));  // and joins the node table
    // Destroys that animation (every animation when none is given) and clears the update callback.
    void ClearAnimations(const CAnimation* one = nullptr);
    const std::string& Name() const { return name_; }

    int Kind() const { return kind_; }
    irr::scene::ISceneNode* SceneNode() const { return node_; }
    irr::scene::IAnimatedMesh* Mesh() const { return mesh_; }
    irr::video::ITexture* Texture() const { return texture_; }
    bool TextureShared() const { return textureShared_; }
    const irr::core::dimension2df& RectangleSize() const { return rectangleSize_; }
    const irr::core::dimension2du& TextureSize() const { return textureSize_; }
    FacingQuadSceneNode* Quad() const;  // the rectangle's quad, or none

    // SceneItem
    float BlinkInterval() const override { return blinkInterval; }
    uint64_t NextBlinkCount() const override { return nextBlink_; }
    void SetNextBlinkCount(uint64_t count) override { nextBlink_ = count; }
    bool IsShown() const override { return IsVisible(); }
    void SetShown(bool shown) override { SetVisible(shown); }
    bool HasUpdateCallback() const override { return update != nullptr; }
    bool CallUpdateCallback() override { return update(*this, 0); }
    void ClearUpdateCallback() override { update = nullptr; }
    dxBody* PhysicsBody() const override { return nullptr; }
    PhysicsSurface Surface() const override { return {}; }
    void SetPose(const irr::core::vector3df& position, const irr::core::vector3df& rotationDegrees) override;
    void OnCollision(SceneItem&) override {}

    float blinkInterval = 0;     // seconds between visibility flips; 0: none
    NodeUpdate update = nullptr;  // run once per frame, or none
    AnimationList animations;     // run in order by the node animation step
    AnimationNodes* animatedNodes = nullptr;  // the animated-nodes list that owns the node, or none

private:
    irr::scene::ISceneManager* Scene() const;
    irr::video::IVideoDriver* Driver() const;
    bool UsePackMember(const std::string& name);
    bool UsePicture(const std::string& name);
    // Shows the whole texture, holding the picture of `size` pixels; the node owns it.
    bool UseTexture(irr::video::ITexture* texture, const irr::core::dimension2du& size, const std::string& logName);
    void LetGoOfTexture();
    void SetQuadSize(const irr::core::dimension2df& size);
    void ForEachMaterial(const std::function<void(irr::video::SMaterial&)>& change);

    ImageContext context_;                          // the device, node table, loader and archive
    uint64_t nextBlink_ = 0;                        // counter value of the next blink
    irr::scene::IAnimatedMesh* mesh_ = nullptr;     // the model's mesh, or none
    irr::scene::ISceneNode* node_ = nullptr;        // the node in the scene, or none
    irr::scene::ISceneNode* parent_ = nullptr;      // the parent given at creation, or none
    irr::video::ITexture* texture_ = nullptr;       // the rectangle's texture, or none
    IrrlichtRef<irr::video::ITexture> textureHold_; // the node's reference to it, unless it is a pack's
    float alpha_ = 0;                               // the last alpha set
    bool textureShared_ = false;                    // the texture is a pack's, kept in the cache
    irr::core::dimension2df rectangleSize_;         // at scale 1, in screen widths; zero for a model
    irr::core::dimension2du textureSize_;           // pixels of the texture or pack member shown
    int kind_ = kModelNode;                         // kModelNode or kRectangleNode
    irr::core::vector3df scale_{1, 1, 1};           // the last scale set
    std::string name_;                              // the display name
};

// The 3D library's texture for the file name, read through the media archives; none when it does
// not load or there is no 3D device.
irr::video::ITexture* GetTexture(const ImageContext& context, const std::string& fileName);

}  // namespace tavn

// A flat textured quad of the 3D scene that always faces the active camera: the engine's rectangle.
// Unlike the 3D library's billboard its corners' texture coordinates can be set, so that a member
// of a texture pack (stored turned or not) shows the right part of the pack's picture.
//
// Corners are numbered 0 to 3 around the quad as seen from the camera: 0 bottom right, 1 top
// right, 2 top left, 3 bottom left. The top colour tints corners 1 and 2, the bottom colour 0 and
// 3. Like the library's billboards, the quad ignores the node's scale: its size is set directly.
// The bounding box covers the quad from any side, so touches hit what is drawn.
#pragma once

#include "core/IrrlichtApi.h"

#include <array>

namespace tavn {

class FacingQuadSceneNode final : public irr::scene::ISceneNode {
public:
    static constexpr int kCorners = 4;

    FacingQuadSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager,
                        const irr::core::dimension2df& size, irr::video::SColor top, irr::video::SColor bottom);

    void SetSize(const irr::core::dimension2df& size);
    const irr::core::dimension2df& Size() const { return size_; }
    void SetColours(irr::video::SColor top, irr::video::SColor bottom);
    irr::video::SColor TopColour() const { return vertices_[1].Color; }
    irr::video::SColor BottomColour() const { return vertices_[0].Color; }
    void SetTextureCoordinates(int corner, const irr::core::vector2df& coordinates);  // corner 0 to 3
    irr::core::vector2df TextureCoordinates(int corner) const;
    // The corners' world positions as last drawn.
    const irr::video::S3DVertex& Corner(int corner) const { return vertices_[static_cast<size_t>(corner & 3)]; }

    void OnRegisterSceneNode() override;
    void render() override;
    const irr::core::aabbox3df& getBoundingBox() const override { return box_; }
    irr::u32 getMaterialCount() const override { return 1; }
    irr::video::SMaterial& getMaterial(irr::u32) override { return material_; }

private:
    void UpdateBox();

    irr::core::dimension2df size_;                           // width and height in world units
    std::array<irr::video::S3DVertex, kCorners> vertices_;    // the corners
    irr::video::SMaterial material_;                          // texture, type and flags
    irr::core::aabbox3df box_;                                // around the quad, in node units
};

}  // namespace tavn

/*
 * Keeps four vertices for a quad that faces the camera. The constructor and the setters fill in
 * the texture coordinates, the colours and the size. Each render works out fresh world positions
 * for the corners from the active camera and draws two triangles with no world transform. The
 * bounding box is rebuilt when the size changes and at every registration, so it stays in step
 * with the node's scale.
 */
#include "scene/FacingQuadSceneNode.h"

#include <algorithm>

namespace tavn {

namespace {

// Two triangles, (0,2,1) and (0,3,2), share the diagonal from corner 0 to corner 2. Backface
// culling is off, so their winding does not matter.
constexpr irr::u16 kIndices[6] = {0, 2, 1, 0, 3, 2};
// Corners whose colour is the top colour.
constexpr bool IsTopCorner(size_t corner) { return corner == 1 || corner == 2; }

}  // namespace

FacingQuadSceneNode::FacingQuadSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager,
                                         const irr::core::dimension2df& size, irr::video::SColor top, irr::video::SColor bottom)
    : ISceneNode(parent, manager, -1) {
    // The texture's (0,0) lands on corner 2 (top left) and (1,1) on corner 0 (bottom right), so a
    // picture that is not turned shows upright.
    const irr::core::vector2df defaultCoordinates[kCorners] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (size_t corner = 0; corner < vertices_.size(); ++corner) vertices_[corner].TCoords = defaultCoordinates[corner];
    SetColours(top, bottom);
    SetSize(size);
    material_.BackfaceCulling = false;  // seen from the front whatever the corner order
}

void FacingQuadSceneNode::SetSize(const irr::core::dimension2df& size) {
    size_ = size;
    UpdateBox();
}

void FacingQuadSceneNode::SetColours(irr::video::SColor top, irr::video::SColor bottom) {
    for (size_t corner = 0; corner < vertices_.size(); ++corner) vertices_[corner].Color = IsTopCorner(corner) ? top : bottom;
}

void FacingQuadSceneNode::SetTextureCoordinates(int corner, const irr::core::vector2df& coordinates) {
    // corner & 3 wraps any int into 0..3: corner 4 writes corner 0, and -1 writes corner 3. The
    // index never leaves the array.
    vertices_[static_cast<size_t>(corner & 3)].TCoords = coordinates;
}

irr::core::vector2df FacingQuadSceneNode::TextureCoordinates(int corner) const { return vertices_[static_cast<size_t>(corner & 3)].TCoords; }

void FacingQuadSceneNode::UpdateBox() {
    const irr::core::vector3df scale = getScale();
    // The box is in node units, and the node's scale multiplies it later, while the drawn quad
    // ignores scale. Dividing by the scale cancels it out: width 2 at scale.X 4 gives a half of
    // 0.25, which the scale brings back to 1. A zero scale gives 0 instead of dividing by zero.
    auto half = [](float extent, float factor) { return factor != 0 ? extent / 2 / std::abs(factor) : 0.0f; };
    const float x = half(size_.Width, scale.X);
    const float y = half(size_.Height, scale.Y);
    // Depth uses the larger side because the quad turns to face the camera and may lie along z.
    const float z = half(std::max(size_.Width, size_.Height), scale.Z);
    box_ = irr::core::aabbox3df(-x, -y, -z, x, y, z);
}

void FacingQuadSceneNode::OnRegisterSceneNode() {
    if (IsVisible) {
        // The box is rebuilt here because the scale may have changed since the last SetSize.
        UpdateBox();
        SceneManager->registerNodeForRendering(this, material_.isTransparent() ? irr::scene::ESNRP_TRANSPARENT : irr::scene::ESNRP_SOLID);
    }
    ISceneNode::OnRegisterSceneNode();
}

void FacingQuadSceneNode::render() {
    irr::video::IVideoDriver* driver = SceneManager->getVideoDriver();
    const irr::scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (driver == nullptr || camera == nullptr) return;

    const irr::core::vector3df position = getAbsolutePosition();
    irr::core::vector3df view = camera->getTarget() - camera->getAbsolutePosition();
    view.normalize();
    // If the camera looks along its own up vector, this cross product is zero. Swapping up's X and
    // Y then gives a nonzero vector, which is used as right.
    irr::core::vector3df right = camera->getUpVector().crossProduct(view);
    if (right.getLength() == 0) right.set(camera->getUpVector().Y, camera->getUpVector().X, camera->getUpVector().Z);
    right.normalize();
    // Up is rebuilt from view and right, so the three axes are at right angles even when the
    // camera's up vector is not.
    irr::core::vector3df up = view.crossProduct(right);
    up.normalize();
    right *= size_.Width / 2;
    up *= size_.Height / 2;
    // This order matches the corner numbering: 0 is +right −up (bottom right) and 2 is −right +up
    // (top left).
    const irr::core::vector3df corners[kCorners] = {position + right - up, position + right + up, position - right + up, position - right - up};
    for (size_t corner = 0; corner < vertices_.size(); ++corner) {
        vertices_[corner].Pos = corners[corner];
        vertices_[corner].Normal = -view;
    }
    // The positions are already in world space, so any other world matrix would move them a second
    // time.
    driver->setTransform(irr::video::ETS_WORLD, irr::core::IdentityMatrix);
    driver->setMaterial(material_);
    driver->drawIndexedTriangleList(vertices_.data(), kCorners, kIndices, 2);
}

}  // namespace tavn

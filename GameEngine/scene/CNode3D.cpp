/*
 * Wraps one scene item of the 3D library: a textured quad or a loaded model, with its node,
 * texture, rectangle size, scale, alpha and animation list. CreateRectangle and LoadModel first
 * Release what the item held and then build a new node. Rectangle then picks a pack member, a
 * picture file or a ready texture; each of these sets the texture, the rectangle's size in screen
 * widths and its texture corners. Naming the item is what enters it in the node table, and Release
 * takes it out; Release runs before each rebuild and again in the destructor. The node setters do
 * nothing to the scene when there is no node.
 */
#include "scene/CNode3D.h"

#include "archive/MediaFileKind.h"
#include "render/CImageLoader.h"
#include "text/TextUtilities.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tavn {

namespace {

constexpr std::string_view kPackMarkLower = ".tid>>";
constexpr std::string_view kPackMarkUpper = ".TID>>";
constexpr size_t kMaxPictureName = 260;
const ArchiveSelection kNoArchive;
const irr::video::SColor kWhite(255, 255, 255, 255);

// The game's material flag numbers, as the 3D library numbered its flags when the game was made.
constexpr std::array<irr::video::E_MATERIAL_FLAG, 12> kMaterialFlags = {
    irr::video::EMF_WIREFRAME,        irr::video::EMF_POINTCLOUD,       irr::video::EMF_GOURAUD_SHADING,
    irr::video::EMF_LIGHTING,         irr::video::EMF_ZBUFFER,          irr::video::EMF_ZWRITE_ENABLE,
    irr::video::EMF_BACK_FACE_CULLING, irr::video::EMF_BILINEAR_FILTER, irr::video::EMF_TRILINEAR_FILTER,
    irr::video::EMF_ANISOTROPIC_FILTER, irr::video::EMF_FOG_ENABLE,     irr::video::EMF_NORMALIZE_NORMALS};

std::string TextureName(const irr::video::ITexture* texture) {
    return texture == nullptr ? std::string() : std::string(texture->getName().getPath().c_str());
}

// True when a layer of the material holds a named texture the test accepts.
bool AnyNamedTexture(const irr::video::SMaterial& material, const std::function<bool(const std::string&)>& accepted) {
    // Layers run up to the smaller of the library's texture count and the item's layer count; a
    // layer without a texture, or with an unnamed one, never matches.
    for (irr::u32 layer = 0; layer < irr::video::MATERIAL_MAX_TEXTURES && layer < CNode3D::kTextureLayers; ++layer) {
        const std::string name = TextureName(material.getTexture(layer));
        if (!name.empty() && accepted(name)) return true;
    }
    return false;
}

}  // namespace

CNode3D::CNode3D(const ImageContext& context) : context_(context) {}

CNode3D::~CNode3D() { Release(); }

irr::scene::ISceneManager* CNode3D::Scene() const {
    // Without a device, or with one lacking 3D, there is no scene; building, loading and hit tests
    // then do nothing or fail.
    return context_.device != nullptr && context_.device->Has3D() ? context_.device->SceneManager() : nullptr;
}

irr::video::IVideoDriver* CNode3D::Driver() const { return Scene() != nullptr ? context_.device->Driver() : nullptr; }

FacingQuadSceneNode* CNode3D::Quad() const {
    // The cast rests on kind_, since CreateRectangle is where a rectangle's node is made as a
    // FacingQuadSceneNode.
    return kind_ == kRectangleNode && node_ != nullptr ? static_cast<FacingQuadSceneNode*>(node_) : nullptr;
}

bool CNode3D::CreateRectangle(const RectangleRecord& record) {
    // The parent and kind are kept even without a scene, and true is then returned with no node
    // made.
    parent_ = record.parent;
    kind_ = record.kind;
    irr::scene::ISceneManager* scene = Scene();
    if (scene == nullptr) return true;
    // Release drops any node and texture held from before.
    Release();
    // The scene and this item hold the node from here on.
    node_ = new FacingQuadSceneNode(parent_ != nullptr ? parent_ : scene->getRootSceneNode(), scene,
                                    irr::core::dimension2df(1, 1), kWhite, kWhite);
    // The texture is set first because it also sizes the quad; CreateRectangle returns true
    // whether or not a texture was found.
    Rectangle(record.textureName, record.texture);
    SetPosition(record.position.X, record.position.Y, record.position.Z);
    SetRotation(0, 0, 0);
    node_->setVisible(true);
    // Alpha-channel transparency with lighting off shows the texture's own colours and alpha.
    SetMaterialType(kTransparentAlphaChannel);
    node_->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    return true;
}

bool CNode3D::Rectangle(const char* textureName, irr::video::ITexture* texture) {
    if (Scene() == nullptr) return false;
    // A model item keeps its materials' textures; rectangle textures are not put on it.
    if (kind_ == kModelNode) return true;
    // Neither a name nor a texture clears layer 0 and lets go of the old texture.
    if (textureName == nullptr && texture == nullptr) {
        LetGoOfTexture();
        SetMaterialTexture(0, nullptr);
        return true;
    }
    if (textureName != nullptr) {
        const std::string name = textureName;
        // A name holding the pack marker, in either case, is a member of a texture pack; a name
        // wins over a texture when both are given.
        if (name.find(kPackMarkLower) != std::string::npos || name.find(kPackMarkUpper) != std::string::npos) return UsePackMember(name);
        // Only names under 260 characters that name a picture file are loaded; other names fail
        // and leave the old texture in place.
        if (name.size() >= kMaxPictureName || KindOfFileName(name) != MediaFileKind::Picture) return false;
        return UsePicture(name);
    }
    return texture != nullptr && UseTexture(texture, texture->getOriginalSize(), TextureName(texture));
}

bool CNode3D::UsePicture(const std::string& name) {
    // The loader knows the picture's own size: software renderers shrink pictures into textures.
    irr::video::ITexture* loaded = nullptr;
    const ArchiveSelection& archive = context_.archive != nullptr ? *context_.archive : kNoArchive;
    // Driver() is not null here, because Rectangle checked the scene before calling.
    if (context_.loader == nullptr || !context_.loader->LoadTexture(*Driver(), name, archive, context_.device->ColourBits(), loaded)) {
        return false;
    }
    const irr::core::dimension2du size(static_cast<irr::u32>(context_.loader->LastWidth()), static_cast<irr::u32>(context_.loader->LastHeight()));
    return UseTexture(loaded, size, name);
}

bool CNode3D::UsePackMember(const std::string& name) {
    CImageLoader* loader = context_.loader;
    const ArchiveSelection& archive = context_.archive != nullptr ? *context_.archive : kNoArchive;
    irr::video::ITexture* pack = nullptr;
    // The entry's picture is loaded as the whole pack's texture; the entry gives the rectangle
    // inside it.
    if (loader == nullptr || !loader->ParsePackEntry(name, archive) ||
        !loader->LoadTexture(*Driver(), loader->Entry().picture, archive, context_.device->ColourBits(), pack)) {
        return false;
    }
    const TexturePackEntry entry = loader->Entry();
    LetGoOfTexture();
    texture_ = pack;
    // A pack's texture is shared by its members: no hold is taken, and LetGoOfTexture leaves it in
    // the cache.
    textureShared_ = true;
    const int width = entry.right - entry.left;
    const int height = entry.bottom - entry.top;
    textureSize_ = irr::core::dimension2du(static_cast<irr::u32>(width), static_cast<irr::u32>(height));
    SetMaterialTexture(0, pack);
    // Sizes are in screen widths: a 256 by 128 entry on a 1024-pixel-wide device is 0.25 by 0.125,
    // and a rotated entry swaps the two.
    const float k = 1.0f / static_cast<float>(context_.device->Width());
    rectangleSize_ = entry.rotated ? irr::core::dimension2df(static_cast<float>(height) * k, static_cast<float>(width) * k)
                                   : irr::core::dimension2df(static_cast<float>(width) * k, static_cast<float>(height) * k);
    SetQuadSize(rectangleSize_);
    // The pack's own picture size: the texture may hold it shrunk or padded.
    const float packWidth = static_cast<float>(loader->LastWidth());
    const float packHeight = static_cast<float>(loader->LastHeight());
    // Unrotated, corner 2 gets the entry's top left, 3 its bottom left, 0 its bottom right and 1
    // its top right, as UseTexture places the whole texture; rotated, each corner moves one place,
    // turning the picture a quarter turn on the quad.
    const int first = entry.rotated ? 3 : 2;
    // Each coordinate is an edge of the entry over the pack's size: a left edge of 128 in a
    // 512-pixel-wide pack is 0.25.
    const std::array<irr::core::vector2df, 4> corners = {
        irr::core::vector2df(static_cast<float>(entry.left) / packWidth, static_cast<float>(entry.top) / packHeight),
        irr::core::vector2df(static_cast<float>(entry.left) / packWidth, static_cast<float>(entry.bottom) / packHeight),
        irr::core::vector2df(static_cast<float>(entry.right) / packWidth, static_cast<float>(entry.bottom) / packHeight),
        irr::core::vector2df(static_cast<float>(entry.right) / packWidth, static_cast<float>(entry.top) / packHeight)};
    for (int step = 0; step < 4; ++step) Quad()->SetTextureCoordinates((first + step) % 4, corners[static_cast<size_t>(step)]);
    // Naming also enters the item in the node table.
    SetName("%s( %s )", kRectangleLog, TextureName(pack).c_str());
    return true;
}

bool CNode3D::UseTexture(irr::video::ITexture* texture, const irr::core::dimension2du& size, const std::string& logName) {
    IrrlichtRef<irr::video::ITexture> hold(texture);  // taken first: it may be the texture let go of next
    LetGoOfTexture();
    texture_ = texture;
    textureHold_ = std::move(hold);
    textureShared_ = false;
    SetMaterialTexture(0, texture);
    textureSize_ = size;
    // A 512 by 256 texture on a 1024-pixel-wide device becomes a 0.5 by 0.25 rectangle.
    const float k = 1.0f / static_cast<float>(context_.device->Width());
    rectangleSize_ = irr::core::dimension2df(static_cast<float>(textureSize_.Width) * k, static_cast<float>(textureSize_.Height) * k);
    SetQuadSize(rectangleSize_);
    // The whole texture, with its top left at corner 2 and its bottom right at corner 0.
    const irr::core::vector2df corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (int corner = 0; corner < 4; ++corner) Quad()->SetTextureCoordinates(corner, corners[corner]);
    SetName("%s( %s )", kRectangleLog, logName.c_str());
    return true;
}

// An owned texture leaves the library's cache with its last user; a pack's texture stays.
void CNode3D::LetGoOfTexture() {
    irr::video::ITexture* texture = std::exchange(texture_, nullptr);
    // `hold` lives to the end of the function, so this node's reference is still counted in the
    // check below and is given up only after it.
    const IrrlichtRef<irr::video::ITexture> hold = std::move(textureHold_);
    if (texture == nullptr || textureShared_) return;
    irr::video::IVideoDriver* driver = Driver();
    constexpr irr::s32 kOnlyCacheAndThisNode = 2;
    if (driver != nullptr && texture->getReferenceCount() <= kOnlyCacheAndThisNode) driver->removeTexture(texture);
}

bool CNode3D::LoadModel(const std::string& fileName, irr::scene::ISceneNode* parent) {
    if (fileName.empty()) return false;
    // The old node goes before the new mesh is loaded, so a failed load leaves the item with no
    // node.
    Release();
    irr::scene::ISceneManager* scene = Scene();
    // Without a scene no node is made, but the item is still named and true is returned.
    if (scene != nullptr) {
        irr::scene::IAnimatedMesh* mesh = scene->getMesh(fileName.c_str());
        if (mesh == nullptr) return false;
        parent_ = parent;
        // The library puts a node with a null parent under the scene's root.
        node_ = scene->addAnimatedMeshSceneNode(mesh, parent);
        if (node_ == nullptr) return false;
        // The extra grab gives the item its own reference, which Release drops after taking the
        // node out of the scene.
        node_->grab();
        mesh_ = mesh;
    }
    SetName("%s", fileName.c_str());
    return true;
}

void CNode3D::Release() {
    // Release can run more than once, on a rebuild and again from the destructor: a second call
    // finds no node and no texture.
    if (context_.tables != nullptr) context_.tables->Nodes().Remove(this);
    // The item holds its node as well as the scene does: a parent the node was given later may let
    // go of it first (its own item released before this one).
    if (node_ != nullptr) {
        node_->remove();
        node_->drop();
    }
    node_ = nullptr;
    mesh_ = nullptr;
    LetGoOfTexture();
    textureShared_ = false;
}

void CNode3D::SetPosition(float x, float y, float z) {
    if (node_ != nullptr) node_->setPosition(irr::core::vector3df(x, y, z));
}

irr::core::vector3df CNode3D::GetPosition() const { return node_ != nullptr ? node_->getPosition() : irr::core::vector3df(); }

void CNode3D::SetRotation(float x, float y, float z) {
    if (node_ != nullptr) node_->setRotation(irr::core::vector3df(x, y, z));
}

irr::core::vector3df CNode3D::GetRotation() const { return node_ != nullptr ? node_->getRotation() : irr::core::vector3df(); }

void CNode3D::SetPose(const irr::core::vector3df& position, const irr::core::vector3df& rotationDegrees) {
    SetPosition(position.X, position.Y, position.Z);
    SetRotation(rotationDegrees.X, rotationDegrees.Y, rotationDegrees.Z);
}

void CNode3D::SetQuadSize(const irr::core::dimension2df& size) {
    if (FacingQuadSceneNode* quad = Quad()) quad->SetSize(size);
}

void CNode3D::SetScale(float x, float y, float z) {
    // The scale is kept even without a node.
    scale_ = irr::core::vector3df(x, y, z);
    if (node_ == nullptr) return;
    // The quad is sized from its unscaled rectangle each time, so scales replace rather than
    // compound: a 0.5 by 0.25 rectangle at scale (2, 2, 1) becomes 1 by 0.5.
    if (kind_ == kRectangleNode) SetQuadSize(irr::core::dimension2df(x * rectangleSize_.Width, y * rectangleSize_.Height));
    node_->setScale(scale_);
}

bool CNode3D::SetVisible(bool visible) {
    // Returns the visibility before the change, which is false when there is no node.
    const bool before = IsVisible();
    if (node_ != nullptr) node_->setVisible(visible);
    return before;
}

bool CNode3D::IsVisible() const { return node_ != nullptr && node_->isVisible(); }

void CNode3D::SetAlpha(float alpha) {
    // The clamped alpha is kept for every kind of item, but only a quad's colours change.
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
    FacingQuadSceneNode* quad = Quad();
    if (quad == nullptr) return;
    // Truncated: 0.5 gives 127 and 1 gives 255.
    const auto byte = static_cast<irr::u32>(alpha_ * 255.0f);
    // The red, green and blue of the top and bottom colours stay as they were.
    irr::video::SColor top = quad->TopColour();
    irr::video::SColor bottom = quad->BottomColour();
    top.setAlpha(byte);
    bottom.setAlpha(byte);
    quad->SetColours(top, bottom);
}

float CNode3D::GetWidth() const {
    if (node_ == nullptr) return 0;
    // A rectangle's width is its screen-width size and a model's is its bounding box's X extent,
    // each times the node's X scale.
    if (kind_ == kRectangleNode) return rectangleSize_.Width * node_->getScale().X;
    return node_->getTransformedBoundingBox().getExtent().X * node_->getScale().X;
}

bool CNode3D::HitTest(int x, int y) const {
    irr::scene::ISceneManager* scene = Scene();
    irr::scene::ISceneCollisionManager* collisions = context_.device != nullptr ? context_.device->CollisionManager() : nullptr;
    if (node_ == nullptr || scene == nullptr || collisions == nullptr) return false;
    // The absolute position is brought up to date first, so a position set this frame is the one
    // tested.
    node_->updateAbsolutePosition();
    const irr::core::line3df ray = collisions->getRayFromScreenCoordinates(irr::core::position2di(x, y), scene->getActiveCamera());
    // The selector is built from the node's bounding box, so the hit is tested against the box and
    // not the mesh's triangles.
    const IrrlichtRef<irr::scene::ITriangleSelector> selector = Adopt(scene->createTriangleSelectorFromBoundingBox(node_));
    if (!selector) return false;
    irr::core::vector3df point;
    irr::core::triangle3df triangle;
    irr::scene::ISceneNode* hitNode = nullptr;
    return collisions->getCollisionPoint(ray, selector.Get(), point, triangle, hitNode);
}

int CNode3D::FindMaterial(const std::string& textureName, int first) const {
    if (node_ == nullptr) return -1;
    const auto count = static_cast<int>(node_->getMaterialCount());
    // Searching starts at `first`, with a negative value counting as 0, so a caller can pass a
    // found index plus one to find the next; -1 means none.
    for (int index = std::max(first, 0); index < count; ++index) {
        const bool found = AnyNamedTexture(node_->getMaterial(static_cast<irr::u32>(index)),
                                           [&](const std::string& name) { return StartsWithIgnoringCase(textureName, name); });
        if (found) return index;
    }
    return -1;
}

void CNode3D::ForEachMaterial(const std::function<void(irr::video::SMaterial&)>& change) {
    if (node_ == nullptr) return;
    for (irr::u32 index = 0; index < node_->getMaterialCount(); ++index) change(node_->getMaterial(index));
}

int CNode3D::SetMaterialTexture(int layer, irr::video::ITexture* texture) {
    // A layer outside 0 to kTextureLayers - 1 changes nothing; the result is the number of
    // materials set, and 0 without a node.
    if (layer < 0 || layer >= kTextureLayers || node_ == nullptr) return 0;
    ForEachMaterial([&](irr::video::SMaterial& material) { material.setTexture(static_cast<irr::u32>(layer), texture); });
    return static_cast<int>(node_->getMaterialCount());
}

int CNode3D::SetMaterialType(int type) {
    if (node_ == nullptr) return 0;
    // The game's type number is used as the library's material type number.
    ForEachMaterial([&](irr::video::SMaterial& material) { material.MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(type); });
    return static_cast<int>(node_->getMaterialCount());
}

int CNode3D::SetMaterialFlag(int flag, bool value) {
    // The flag number indexes kMaterialFlags, so flag 3 sets EMF_LIGHTING; only numbers 0 to 11
    // are accepted.
    if (node_ == nullptr || flag < 0 || flag >= static_cast<int>(kMaterialFlags.size())) return 0;
    ForEachMaterial([&](irr::video::SMaterial& material) { material.setFlag(kMaterialFlags[static_cast<size_t>(flag)], value); });
    return static_cast<int>(node_->getMaterialCount());
}

bool CNode3D::SetMaterialColours(bool lighting, const char* textureName, std::optional<irr::video::SColor> specular,
                                 std::optional<irr::video::SColor> emissive, std::optional<irr::video::SColor> diffuse,
                                 std::optional<irr::video::SColor> ambient) {
    bool changed = false;
    ForEachMaterial([&](irr::video::SMaterial& material) {
        // With a name given, a material is skipped when any of its named textures does not start
        // with it, so only materials whose every named texture matches, or that have none, change.
        if (textureName != nullptr &&
            AnyNamedTexture(material, [&](const std::string& name) { return !StartsWithIgnoringCase(name, textureName); })) {
            return;
        }
        material.Lighting = lighting;
        // Colours not given keep their values.
        if (specular) material.SpecularColor = *specular;
        if (emissive) material.EmissiveColor = *emissive;
        if (diffuse) material.DiffuseColor = *diffuse;
        if (ambient) material.AmbientColor = *ambient;
        changed = true;
    });
    // True when at least one material changed.
    return changed;
}

bool CNode3D::SetMeshColour(irr::scene::IMesh* mesh, irr::video::SColor colour, const char* textureName) {
    if (mesh == nullptr) return false;
    for (irr::u32 index = 0; index < mesh->getMeshBufferCount(); ++index) {
        irr::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(index);
        // Here the test runs the other way: a buffer with any texture named with that prefix is
        // skipped, and the rest are coloured.
        if (textureName != nullptr &&
            AnyNamedTexture(buffer->getMaterial(), [&](const std::string& name) { return StartsWithIgnoringCase(name, textureName); })) {
            continue;
        }
        auto* vertices = static_cast<irr::u8*>(buffer->getVertices());
        const irr::u32 pitch = irr::video::getVertexPitchFromType(buffer->getVertexType());
        for (irr::u32 vertex = 0; vertex < buffer->getVertexCount(); ++vertex) {
            // The library's other vertex types extend S3DVertex, so Color sits at the same offset
            // in each; stepping by the type's pitch reaches every vertex.
            reinterpret_cast<irr::video::S3DVertex*>(vertices + static_cast<size_t>(vertex) * pitch)->Color = colour;
        }
        // Marking the vertices dirty makes hardware buffers take up the new colours.
        buffer->setDirty(irr::scene::EBT_VERTEX);
    }
    // True for any mesh given, even one with no buffers.
    return true;
}

void CNode3D::SetName(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    name_ = FormatArguments(format, arguments);
    va_end(arguments);
    // Names are cut to kMaxName - 1 characters.
    if (name_.size() >= kMaxName) name_.resize(kMaxName - 1);
    // Every naming enters the item in the node table, and Release takes it out.
    if (context_.tables != nullptr) context_.tables->Nodes().Add(this);
}

void CNode3D::ClearAnimations(const CAnimation* one) {
    animations.Clear(one);
    // Even clearing one animation clears the update callback, so the rest do not run until Animate
    // sets it again.
    update = nullptr;
}

irr::video::ITexture* GetTexture(const ImageContext& context, const std::string& fileName) {
    if (context.device == nullptr || !context.device->Has3D() || fileName.empty()) return nullptr;
    // The driver returns the texture already cached under that name, or loads it.
    return context.device->Driver()->getTexture(fileName.c_str());
}

}  // namespace tavn

/*
 * Builds each prop as its own Mesh. It adds the materials, extrudes an outline from Shapes into a
 * prism, and passes the prism's front, back and side to Mesh::Add with one material per face and a
 * single pose. Textured materials carry a picture name and white colour; coloured ones have no
 * picture. The card's face lies on the front cap at z = -thickness/2, facing the viewer.
 */
#include "models/PropModels.h"

#include "art/BackdropPainter.h"
#include "art/CardPainter.h"
#include "art/DrumPainter.h"
#include "models/Shapes.h"

#include <cmath>
#include <numbers>

namespace wyndale::mediakit {
namespace {

constexpr float kCardThickness = 0.03f;
constexpr float kCardCorner = 0.22f;
constexpr int kDrumCorners = 40;
constexpr float kDrumLean = -10;  // degrees about x: menu drums tip forward, showing the laced shell above the head

void AddPrism(Mesh& mesh, const Prism& prism, int front, int back, int side, const Pose& pose) {
    mesh.Add(front, prism.front.vertices, prism.front.triangles, pose);
    mesh.Add(back, prism.back.vertices, prism.back.triangles, pose);
    mesh.Add(side, prism.side.vertices, prism.side.triangles, pose);
}

MeshMaterial Textured(const char* name, const std::string& picture) { return MeshMaterial{name, picture, 255, 255, 255}; }

MeshMaterial Coloured(const char* name, uint8_t r, uint8_t g, uint8_t b) { return MeshMaterial{name, "", r, g, b}; }

}  // namespace

Mesh PropModels::Card() {
    Mesh mesh;
    const int face = mesh.AddMaterial(Textured("CardFace", CardPainter::FaceName(0)));
    const int back = mesh.AddMaterial(Textured("CardBack", CardPainter::BackName()));
    const int edge = mesh.AddMaterial(Coloured("CardEdge", 236, 232, 220));
    // Four steps per corner give a 20-point outline. The 0.03 depth puts the face at z = -0.015
    // and the back at +0.015.
    const Prism card = Shapes::Extrude(Shapes::RoundedRectangle(kCardWidth, kCardHeight, kCardCorner, 4), kCardThickness);
    AddPrism(mesh, card, face, back, edge, Pose{});
    return mesh;
}

Mesh PropModels::MenuDrum(float radius, const std::string& headPicture) {
    Mesh mesh;
    const int head = mesh.AddMaterial(Textured("DrumHead", headPicture));
    const int hide = mesh.AddMaterial(Textured("DrumBack", DrumPainter::kHide));
    const int shell = mesh.AddMaterial(Textured("DrumShell", DrumPainter::kShell));
    // Forty corners keep the rim round. The drum is 0.7 of its radius deep, with its head on the
    // front cap facing the viewer before the lean.
    const Prism drum = Shapes::Extrude(Shapes::Circle(radius, kDrumCorners), radius * 0.7f);
    AddPrism(mesh, drum, head, hide, shell, Pose{{}, {kDrumLean, 0, 0}, {1, 1, 1}});
    return mesh;
}

Mesh PropModels::KeyDrum() {
    Mesh mesh;
    const int hide = mesh.AddMaterial(Textured("KeyHead", DrumPainter::kHide));
    const int shell = mesh.AddMaterial(Textured("KeyShell", DrumPainter::kShell));
    // The 90-degree turn maps (x, y, z) to (x, -z, y), so the front cap at z = -depth/2 becomes
    // the top at y = +depth/2. Both caps show the hide.
    const Prism drum = Shapes::Extrude(Shapes::Circle(kKeyDrumRadius, 32), kKeyDrumRadius * 0.75f);
    // Turned to lie with its head up; the keyboard tilts each key towards the viewer.
    AddPrism(mesh, drum, hide, hide, shell, Pose{{}, {90, 0, 0}, {1, 1, 1}});
    return mesh;
}

Mesh PropModels::Tomahawk() {
    Mesh mesh;
    const int wood = mesh.AddMaterial(Coloured("Handle", 122, 80, 42));
    const int steel = mesh.AddMaterial(Coloured("Blade", 178, 184, 194));
    const int wrap = mesh.AddMaterial(Coloured("Wrap", 168, 38, 28));
    const int feather = mesh.AddMaterial(Coloured("Feather", 238, 232, 218));
    // The handle runs through the spin centre; the head sits at its top end.
    const Prism handle = Shapes::Extrude(Shapes::RoundedRectangle(0.32f, 4.4f, 0.12f, 2), 0.28f);
    AddPrism(mesh, handle, wood, wood, wood, Pose{});
    const std::vector<Point2> blade = {{0.05f, 1.55f}, {0.8f, 1.4f}, {1.7f, 0.95f}, {1.9f, 1.75f},
                                       {1.7f, 2.55f}, {0.8f, 2.1f}, {0.05f, 2.0f}};
    AddPrism(mesh, Shapes::Extrude(blade, 0.12f), steel, steel, steel, Pose{});
    const std::vector<Point2> spike = {{-0.05f, 1.6f}, {-0.05f, 1.95f}, {-0.85f, 1.8f}};
    AddPrism(mesh, Shapes::Extrude(spike, 0.1f), steel, steel, steel, Pose{});
    // The wraps are wider (0.42) and deeper (0.36) than the handle (0.32 by 0.28), so they sheathe
    // it at y = 1.1 and -1.9.
    for (float y : {1.1f, -1.9f}) {
        AddPrism(mesh, Shapes::Extrude(Shapes::RoundedRectangle(0.42f, 0.45f, 0.1f, 2), 0.36f), wrap, wrap, wrap,
                 Pose{{0, y, 0}, {}, {1, 1, 1}});
    }
    // Each feather is a 12-point ellipse 0.32 wide and 1.5 tall, pinned left of the handle and
    // turned -25 and -40 degrees about z so the two fan apart.
    std::vector<Point2> plume;
    for (int i = 0; i < 12; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 12;
        plume.push_back(Point2{0.16f * std::cos(a), 0.75f * std::sin(a)});
    }
    for (float lean : {25.0f, 40.0f}) {
        AddPrism(mesh, Shapes::Extrude(plume, 0.03f), feather, feather, feather,
                 Pose{{-0.35f, 0.45f, 0}, {0, 0, -lean}, {1, 1, 1}});
    }
    return mesh;
}

}  // namespace wyndale::mediakit

/*
 * Builds the night-camp backdrop as one Mesh. It adds ten textured materials, then the sky wall
 * and four hill walls, a noise-shaped ground field, stone fire rings with ash and logs, scattered
 * rocks, tents with poles and totem posts. Build runs these steps in a fixed order and passes one
 * random state, seeded 4242, from the fire rings on into the rocks, so the scene comes out the
 * same on every run. Adding or removing a draw in the fire rings therefore moves every rock.
 * Positions come from the shared camp layout constants, which the painted pictures also use.
 */
#include "models/BackdropModel.h"

#include "art/BackdropPainter.h"
#include "art/Noise.h"
#include "models/CampLayout.h"
#include "models/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace wyndale::mediakit {
namespace {

// The ground spans 660 by 440 units. With Build's 66 by 44 cells, each cell is 10 units square,
// which gives 67 × 45 = 3015 vertices, well inside one part.
constexpr float kGroundLeft = -330;
constexpr float kGroundRight = 330;
constexpr float kGroundNear = -140;
constexpr float kGroundFar = 300;
constexpr int kStonesPerRing = 11;
constexpr float kRingRadius = 2.1f;

struct Tent {
    float x, z, yaw, radius, height;
};
// x and z place each tent's base, yaw turns it in degrees about y, and radius and height size its
// cone.
constexpr Tent kTents[] = {
    {-24, 24, 15, 5.5f, 13}, {25, 32, -20, 6, 14}, {-60, 42, 5, 6, 14}, {6, 78, 30, 5, 12}, {68, 40, -10, 6, 14}, {-100, 70, 0, 6, 15},
};

struct Totem {
    float x, z, height;
};
constexpr Totem kTotems[] = {{-14, 6, 11}, {16, 14, 12}, {-44, 14, 10}};

// Holds the indexes returned by Mesh::AddMaterial; AddMaterials fills them.
struct Materials {
    int sky, ground, tent, totem, stone, wood;
    int hills[4];
};

void AddShape(Mesh& mesh, int material, const Shape& shape, const Pose& pose) { mesh.Add(material, shape.vertices, shape.triangles, pose); }

void AddPrism(Mesh& mesh, int material, const Prism& prism, const Pose& pose) {
    AddShape(mesh, material, prism.front, pose);
    AddShape(mesh, material, prism.back, pose);
    AddShape(mesh, material, prism.side, pose);
}

float GroundHeight(float x, float z) {
    static const Noise swell(31, 32);
    if (z < 0) return 0;  // the camp stands on level ground
    const float rise = 2.0f * (1 - std::exp(-z / 80));
    const float roll = (swell.Fractal(x / 40 + 16, z / 40, 3) - 0.5f) * 3 * std::min(z / 60, 1.0f);
    return rise + roll;
}

// The noise is stretched so that n at or below 0.25 gives the range's low height and n at or above
// 0.75 its high. The seed shifts x and the index shifts the second coordinate, giving each range
// its own ridge. For ranges 0 and 1, a Gaussian dip cuts the height to a quarter at x = kMoonX:
// range 0's full ridge there drops from 44 to 16 + 28 × 0.25 = 23.
float Ridge(const camp::HillRange& range, int index, float x) {
    static const Noise shape(59, 64);
    const float n = shape.Fractal(x / 45 + static_cast<float>(range.seed), static_cast<float>(index) * 7.5f, 4);
    float height = std::clamp((n - 0.25f) * 2, 0.0f, 1.0f);
    // the two far ranges open a valley under the moon
    if (index < 2) height *= 1 - 0.75f * std::exp(-std::pow((x - camp::kMoonX) / 40, 2.0f));
    return range.low + (range.high - range.low) * height;
}

void AddSkyAndHills(Mesh& mesh, const Materials& m) {
    AddShape(mesh, m.sky, Shapes::Wall(camp::kSkyLeft, camp::kSkyRight, camp::kSkyDepth, camp::kSkyBottom, 1, [](float) { return camp::kSkyTop; }),
             Pose{});
    for (int i = 0; i < 4; ++i) {
        const camp::HillRange& range = camp::kHills[i];
        AddShape(mesh, m.hills[i],
                 Shapes::Wall(camp::kHillLeft, camp::kHillRight, range.depth, camp::kHillBottom, 200,
                              [&](float x) { return Ridge(range, i, x); }),
                 Pose{});
    }
}

// Places eleven stones evenly round the fire, each jittered by up to a fifth of a step. Each stone
// is a seven-cornered lump of random radius extruded to a random height. The 90-degree turn about
// x sends the extrusion axis to -y, so a stone spans ±height/2 about its centre, and lifting it by
// height/2 − 0.05 sinks its foot 0.05 below the ground.
void AddFireRing(Mesh& mesh, const Materials& m, const camp::Place& fire, uint32_t& state) {
    for (int i = 0; i < kStonesPerRing; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * (static_cast<float>(i) + Noise::Between(state, -0.2f, 0.2f)) / kStonesPerRing;
        std::vector<Point2> outline;
        for (int k = 0; k < 7; ++k) {
            const float b = 2 * std::numbers::pi_v<float> * static_cast<float>(k) / 7;
            const float r = Noise::Between(state, 0.3f, 0.45f);
            outline.push_back(Point2{r * std::cos(b), r * std::sin(b)});
        }
        const float height = Noise::Between(state, 0.35f, 0.6f);
        AddPrism(mesh, m.stone, Shapes::Extrude(outline, height),
                 Pose{{fire.x + kRingRadius * std::cos(a), height / 2 - 0.05f, fire.z + kRingRadius * std::sin(a)},
                      {90, Noise::Between(state, 0, 360), 0},
                      {1, 1, 1}});
    }
    // ash in the ring, and logs laid across it
    AddPrism(mesh, m.stone, Shapes::Extrude(Shapes::Circle(1.6f, 16), 0.04f), Pose{{fire.x, 0.02f, fire.z}, {90, 0, 0}, {1, 1, 1}});
    // Four logs are turned 10, 55, 100 and 145 degrees about y and alternate between two heights,
    // so the crossed logs lie on one another.
    for (int i = 0; i < 4; ++i) {
        AddPrism(mesh, m.wood, Shapes::Extrude(Shapes::Circle(0.16f, 8), 2.6f),
                 Pose{{fire.x, 0.18f + 0.2f * static_cast<float>(i % 2), fire.z}, {0, 45.0f * static_cast<float>(i) + 10, 0}, {1, 1, 1}});
    }
}

// Rocks strewn over the camp ground, clear of the fire rings and of the drums' row.
void AddRocks(Mesh& mesh, const Materials& m, uint32_t& state) {
    constexpr int kRocks = 30;
    constexpr float kDrumRow = -39.548f;  // z of the menu drums
    // Uses rejection sampling: a failed candidate is dropped before placed grows, so drawing
    // continues until 30 rocks stand, and each rejection still uses three draws. For example, (0,
    // -40) is rejected because it is within 4 of the drum row and within 14 of x = 0.
    for (int placed = 0; placed < kRocks;) {
        const float x = Noise::Between(state, -30, 60);
        const float z = Noise::Between(state, -57, 15);
        const float size = Noise::Between(state, 0.5f, 1.4f);
        bool clear = std::abs(z - kDrumRow) > 4 || std::abs(x) > 14;
        // Each fire keeps a clear radius of kRingRadius + 2 = 4.1 round its centre.
        for (const camp::Place& fire : camp::kFires) clear = clear && std::hypot(x - fire.x, z - fire.z) > kRingRadius + 2;
        if (!clear) continue;
        // Rocks are seven-sided cones squashed by random y and z scales and sunk 0.05 into the
        // ground. The draws inside the braced Pose run left to right, so their order is fixed.
        AddShape(mesh, m.stone, Shapes::Cone(size, size * 0.9f, 7),
                 Pose{{x, -0.05f, z}, {0, Noise::Between(state, 0, 360), 0}, {1, Noise::Between(state, 0.6f, 1.2f), Noise::Between(state, 0.6f, 1.0f)}});
        ++placed;
    }
}

void AddTent(Mesh& mesh, const Materials& m, const Tent& tent) {
    // The cone's base sits 0.1 below y = 0.
    AddShape(mesh, m.tent, Shapes::Cone(tent.radius, tent.height, 24), Pose{{tent.x, -0.1f, tent.z}, {0, tent.yaw, 0}, {1, 1, 1}});
    // poles crossing at the top
    for (int i = 0; i < 5; ++i) {
        // Adds five poles 72 degrees apart. The 72-degree turn about x leaves each pole 18 degrees
        // off vertical, and centring it 0.5 below the apex makes its 4.5-unit length cross there
        // and stick out above the cone.
        const float a = static_cast<float>(i) * 72 + tent.yaw;
        AddPrism(mesh, m.wood, Shapes::Extrude(Shapes::Circle(0.1f, 5), 4.5f),
                 Pose{{tent.x, tent.height - 0.5f, tent.z}, {90 - 18, a, 0}, {1, 1, 1}});
    }
}

void AddTotem(Mesh& mesh, const Materials& m, const Totem& totem) {
    // The 90-degree turn about x stands the post up, and raising it by half its height puts its
    // foot on y = 0.
    AddPrism(mesh, m.totem, Shapes::Extrude(Shapes::Circle(0.7f, 12), totem.height), Pose{{totem.x, totem.height / 2, totem.z}, {90, 0, 0}, {1, 1, 1}});
    const std::vector<Point2> wings = {{-3.0f, 0.6f}, {-2.2f, -0.2f}, {0, -0.5f}, {2.2f, -0.2f}, {3.0f, 0.6f}, {0, 0.2f}};
    // The wings hang 1.6 below the top and sit 0.6 nearer the cameras, which look along +z.
    // Spanning z − 0.75 to z − 0.45, they stand partly out in front of the post's 0.7 radius.
    AddPrism(mesh, m.totem, Shapes::Extrude(wings, 0.3f), Pose{{totem.x, totem.height - 1.6f, totem.z - 0.6f}, {}, {1, 1, 1}});
}

Materials AddMaterials(Mesh& mesh) {
    auto textured = [&](const char* name, const std::string& picture) { return mesh.AddMaterial(MeshMaterial{name, picture, 255, 255, 255}); };
    Materials m{};
    m.sky = textured("Sky", BackdropPainter::kSky);
    // Materials are added in the order sky, four hills, ground, tent, totem, stone, wood, which is
    // their file order. The hills are named Hills1 to Hills4 and textured Mount-1.png to
    // Mount-4.png.
    for (int i = 0; i < 4; ++i) m.hills[i] = textured(("Hills" + std::to_string(i + 1)).c_str(), "Mount-" + std::to_string(i + 1) + ".png");
    m.ground = textured("Ground", BackdropPainter::kGround);
    m.tent = textured("Tent", BackdropPainter::kTent);
    m.totem = textured("Totem", BackdropPainter::kTotem);
    m.stone = textured("Stone", BackdropPainter::kStone);
    m.wood = textured("Wood", BackdropPainter::kWood);
    return m;
}

}  // namespace

Mesh BackdropModel::Build() {
    Mesh mesh;
    const Materials m = AddMaterials(mesh);
    AddSkyAndHills(mesh, m);
    AddShape(mesh, m.ground, Shapes::HeightField(kGroundLeft, kGroundNear, kGroundRight, kGroundFar, 66, 44, camp::kGroundTile, GroundHeight),
             Pose{});
    // The order of kFires and of the calls below decides which draws each piece takes.
    uint32_t state = 4242;
    for (const camp::Place& fire : camp::kFires) AddFireRing(mesh, m, fire, state);
    AddRocks(mesh, m, state);
    for (const Tent& tent : kTents) AddTent(mesh, m, tent);
    for (const Totem& totem : kTotems) AddTotem(mesh, m, totem);
    return mesh;
}

}  // namespace wyndale::mediakit

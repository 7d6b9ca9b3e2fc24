// The solid shapes the models are made of, built around the origin with their texture
// coordinates: an outline pushed out into a prism (cards, drums, stones, the axe's blade), a cone
// (tents), a height field over the ground plane, and a wall standing across the view (sky and
// hill ranges). Every triangle faces outwards, wound clockwise as seen from outside.
#pragma once

#include "models/Mesh.h"

#include <functional>

namespace wyndale::mediakit {

struct Shape {
    std::vector<MeshVertex> vertices;
    std::vector<std::array<uint16_t, 3>> triangles;
};

// A prism's three faces, each for its own material.
struct Prism {
    Shape front;  // at z = -depth / 2, facing the viewer (-z); the picture upright
    Shape back;   // at z = +depth / 2, facing away; the picture upright when seen from behind
    Shape side;   // the band round the outline; u runs along it, v across
};

struct Point2 {
    float x = 0;
    float y = 0;
};

class Shapes {
public:
    // The outline (counter-clockwise, x right, y up) pushed out along z to the depth.
    static Prism Extrude(const std::vector<Point2>& outline, float depth);
    // A regular polygon of the radius with the number of corners, counter-clockwise.
    static std::vector<Point2> Circle(float radius, int corners);
    // A rectangle of the size centred on the origin, its corners rounded to the radius.
    static std::vector<Point2> RoundedRectangle(float width, float height, float radius, int cornerSteps);
    // A cone standing on the ground plane: base circle of the radius, apex at the height.
    static Shape Cone(float radius, float height, int corners);
    // The ground from (x0, z0) to (x1, z1) in cells, lifted by the height function; the texture
    // repeats every `tile` units.
    static Shape HeightField(float x0, float z0, float x1, float z1, int cellsX, int cellsZ, float tile,
                             const std::function<float(float, float)>& height);
    // A wall at depth z facing the viewer from x0 to x1, from y = bottom up to top(x), the
    // picture stretched once over x and from the top edge (v = 0) down to the bottom.
    static Shape Wall(float x0, float x1, float z, float bottom, int columns, const std::function<float(float)>& top);
};

}  // namespace wyndale::mediakit

/*
 * Makes outlines, prisms, cones, ground grids and walls as plain vertex and 16-bit triangle lists
 * with texture coordinates, all around the origin; models place them later through Mesh::Add and a
 * pose. Extrude builds its caps with Cap, which maps the outline's bounding box onto the picture
 * and fans triangles from the average point. It also builds a side band whose u follows arc
 * length. Circle and RoundedRectangle give counter-clockwise outlines for Extrude.
 */
#include "models/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wyndale::mediakit {
namespace {

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// Narrows a vertex position to the 16-bit index type that Mesh parts use.
uint16_t Index(size_t i) { return static_cast<uint16_t>(i); }

// Width and Height never fall below 1e-6, so an outline with no extent along an axis does not
// divide by zero in the texture mapping.
struct Bounds {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float Width() const { return std::max(maxX - minX, 1e-6f); }
    float Height() const { return std::max(maxY - minY, 1e-6f); }
};

// Needs at least one point; Extrude guarantees three.
Bounds BoundsOf(const std::vector<Point2>& outline) {
    Bounds b{outline[0].x, outline[0].x, outline[0].y, outline[0].y};
    for (const Point2& p : outline) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

// Takes the plain average of the points, not the area centre. The fan covers the outline as
// intended only when every edge is visible from this point.
Point2 Centroid(const std::vector<Point2>& outline) {
    Point2 c;
    for (const Point2& p : outline) {
        c.x += p.x;
        c.y += p.y;
    }
    c.x /= static_cast<float>(outline.size());
    c.y /= static_cast<float>(outline.size());
    return c;
}

// One cap of the prism: a fan from the centroid. Facing the viewer, or away when `away`.
Shape Cap(const std::vector<Point2>& outline, float z, bool away) {
    // u maps minX to 0 and maxX to 1, mirrored on the back cap so its picture reads upright from
    // behind; v maps the top (maxY) to 0.
    const Bounds b = BoundsOf(outline);
    auto uOf = [&](float x) { return away ? (b.maxX - x) / b.Width() : (x - b.minX) / b.Width(); };
    Shape cap;
    const Point2 c = Centroid(outline);
    cap.vertices.push_back(MeshVertex{{c.x, c.y, z}, uOf(c.x), (b.maxY - c.y) / b.Height()});
    for (const Point2& p : outline) cap.vertices.push_back(MeshVertex{{p.x, p.y, z}, uOf(p.x), (b.maxY - p.y) / b.Height()});
    const size_t n = outline.size();
    // Vertex 0 is the centre, and the outline points follow at 1 to n. Reversing the
    // counter-clockwise outline order makes the front triangles clockwise as the viewer sees them.
    // The back keeps outline order, which looks clockwise from behind.
    for (size_t i = 0; i < n; ++i) {
        const uint16_t a = Index(1 + i);
        const uint16_t next = Index(1 + (i + 1) % n);
        if (away) {
            cap.triangles.push_back({0, a, next});
        } else {
            cap.triangles.push_back({0, next, a});
        }
    }
    return cap;
}

}  // namespace

Prism Shapes::Extrude(const std::vector<Point2>& outline, float depth) {
    Prism prism;
    // Fewer than three points leave all three shapes empty, and Mesh::Add skips empty shapes.
    if (outline.size() < 3) return prism;
    const float front = -depth / 2;
    const float back = depth / 2;
    prism.front = Cap(outline, front, false);
    prism.back = Cap(outline, back, true);

    float perimeter = 0;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) perimeter += std::hypot(outline[(i + 1) % n].x - outline[i].x, outline[(i + 1) % n].y - outline[i].y);
    float run = 0;
    // Makes n + 1 column pairs, the last repeating the first point with u = 1, so the texture
    // closes its seam instead of jumping back to 0. Even indexes lie on the front (v = 0) and odd
    // ones on the back. For a unit square the corners get u = 0, 0.25, 0.5, 0.75 and 1.
    for (size_t i = 0; i <= n; ++i) {
        const Point2& p = outline[i % n];
        const float u = run / std::max(perimeter, 1e-6f);
        prism.side.vertices.push_back(MeshVertex{{p.x, p.y, front}, u, 0});
        prism.side.vertices.push_back(MeshVertex{{p.x, p.y, back}, u, 1});
        if (i < n) run += std::hypot(outline[(i + 1) % n].x - p.x, outline[(i + 1) % n].y - p.y);
    }
    for (size_t i = 0; i < n; ++i) {
        // Each quad of a (front i), b (front i+1), c (back i+1) and d (back i) splits into two
        // triangles.
        const uint16_t a = Index(2 * i), d = Index(2 * i + 1), b = Index(2 * i + 2), c = Index(2 * i + 3);
        prism.side.triangles.push_back({a, b, c});
        prism.side.triangles.push_back({a, c, d});
    }
    return prism;
}

std::vector<Point2> Shapes::Circle(float radius, int corners) {
    std::vector<Point2> outline;
    // The outline starts at (radius, 0) and steps counter-clockwise.
    for (int i = 0; i < corners; ++i) {
        const float a = kTurn * static_cast<float>(i) / static_cast<float>(corners);
        outline.push_back(Point2{radius * std::cos(a), radius * std::sin(a)});
    }
    return outline;
}

std::vector<Point2> Shapes::RoundedRectangle(float width, float height, float radius, int cornerSteps) {
    const float hx = width / 2 - radius;
    const float hy = height / 2 - radius;
    // Corner centres run bottom-right, top-right, top-left, bottom-left. Corner k sweeps from (k −
    // 1) to k quarter turns, so the arcs join counter-clockwise with straight edges between them.
    // Each arc has cornerSteps + 1 points, so four steps give 20 points.
    const Point2 centres[4] = {{hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
    std::vector<Point2> outline;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= cornerSteps; ++step) {
            const float a = kTurn * (static_cast<float>(corner) - 1 + static_cast<float>(step) / static_cast<float>(cornerSteps)) / 4;
            outline.push_back(Point2{centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    return outline;
}

Shape Shapes::Cone(float radius, float height, int corners) {
    Shape cone;
    for (int i = 0; i < corners; ++i) {
        const float a0 = kTurn * static_cast<float>(i) / static_cast<float>(corners);
        const float a1 = kTurn * static_cast<float>(i + 1) / static_cast<float>(corners);
        const float u0 = static_cast<float>(i) / static_cast<float>(corners);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(corners);
        // Every side gets its own three vertices, with the apex repeated at u = the side's middle,
        // so the texture wraps once round without shared vertices. The cone has no base, and 24
        // corners make 72 vertices.
        const auto base = Index(cone.vertices.size());
        cone.vertices.push_back(MeshVertex{{radius * std::cos(a0), 0, radius * std::sin(a0)}, u0, 1});
        cone.vertices.push_back(MeshVertex{{0, height, 0}, (u0 + u1) / 2, 0});
        cone.vertices.push_back(MeshVertex{{radius * std::cos(a1), 0, radius * std::sin(a1)}, u1, 1});
        cone.triangles.push_back({base, Index(base + 1u), Index(base + 2u)});
    }
    return cone;
}

Shape Shapes::HeightField(float x0, float z0, float x1, float z1, int cellsX, int cellsZ, float tile,
                          const std::function<float(float, float)>& height) {
    Shape field;
    const float dx = (x1 - x0) / static_cast<float>(cellsX);
    const float dz = (z1 - z0) / static_cast<float>(cellsZ);
    for (int j = 0; j <= cellsZ; ++j) {
        for (int i = 0; i <= cellsX; ++i) {
            const float x = x0 + dx * static_cast<float>(i);
            const float z = z0 + dz * static_cast<float>(j);
            // u and v are world x and z divided by tile, so the texture repeats every tile units
            // whatever the cell size. Vertices run row by row along x, cellsX + 1 per row.
            field.vertices.push_back(MeshVertex{{x, height(x, z), z}, x / tile, z / tile});
        }
    }
    const auto row = static_cast<size_t>(cellsX + 1);
    for (size_t j = 0; j < static_cast<size_t>(cellsZ); ++j) {
        for (size_t i = 0; i < static_cast<size_t>(cellsX); ++i) {
            const uint16_t p00 = Index(j * row + i), p10 = Index(j * row + i + 1);
            const uint16_t p01 = Index((j + 1) * row + i), p11 = Index((j + 1) * row + i + 1);
            // Each cell gets two triangles from the corner pairs of rows j and j + 1.
            field.triangles.push_back({p00, p01, p10});
            field.triangles.push_back({p10, p01, p11});
        }
    }
    return field;
}

Shape Shapes::Wall(float x0, float x1, float z, float bottom, int columns, const std::function<float(float)>& top) {
    Shape wall;
    for (int i = 0; i <= columns; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(columns);
        const float x = x0 + (x1 - x0) * t;
        // Each column adds a bottom vertex (v = 1) and a top one (v = 0), so the picture's top
        // edge follows top(x) and the picture stretches once across from u = 0 to 1.
        wall.vertices.push_back(MeshVertex{{x, bottom, z}, t, 1});
        wall.vertices.push_back(MeshVertex{{x, top(x), z}, t, 0});
    }
    for (size_t i = 0; i < static_cast<size_t>(columns); ++i) {
        const uint16_t bottom0 = Index(2 * i), top0 = Index(2 * i + 1), bottom1 = Index(2 * i + 2), top1 = Index(2 * i + 3);
        wall.triangles.push_back({bottom0, top0, bottom1});
        wall.triangles.push_back({bottom1, top0, top1});
    }
    return wall;
}

}  // namespace wyndale::mediakit

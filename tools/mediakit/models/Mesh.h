// A model as the kit builds it, in the scene's own coordinates (y up, the camera looking along +z,
// front faces wound clockwise as the viewer sees them): materials, and per material parts of up to
// 65535 shared vertices and 65535 triangles. The model writers turn it into files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wyndale::mediakit {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct MeshVertex {
    Vec3 position;  // scene units
    float u = 0;    // texture coordinates, v = 0 at the picture's top
    float v = 0;
};

struct MeshMaterial {
    std::string name;     // the material's name in the file
    std::string texture;  // the picture file name, or empty
    uint8_t red = 255;    // the diffuse colour, which the loader gives every vertex
    uint8_t green = 255;
    uint8_t blue = 255;
};

struct MeshPart {
    int material = 0;                                 // index into the mesh's materials
    std::vector<MeshVertex> vertices;                 // at most kMaxVertices
    std::vector<std::array<uint16_t, 3>> triangles;   // indexes into vertices; at most kMaxTriangles
};

// Where a shape goes: scaled, then turned about x, y and z (degrees, in that order), then moved.
struct Pose {
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
};

class Mesh {
public:
    static constexpr size_t kMaxVertices = 65535;   // the 3DS format counts a part's vertices in 16 bits
    static constexpr size_t kMaxTriangles = 65535;  // and its triangles

    // Adds a material and returns its index.
    int AddMaterial(const MeshMaterial& material);
    // Adds a shape's vertices (placed by the pose) and triangles to a part of the material with
    // room for them; a shape larger than one part is left out.
    void Add(int material, const std::vector<MeshVertex>& vertices, const std::vector<std::array<uint16_t, 3>>& triangles,
             const Pose& pose);

    const std::vector<MeshMaterial>& Materials() const { return materials_; }
    const std::vector<MeshPart>& Parts() const { return parts_; }
    size_t VertexCount() const;    // over all parts
    size_t TriangleCount() const;  // over all parts

    // The point moved by the pose.
    static Vec3 Place(const Vec3& point, const Pose& pose);

private:
    MeshPart& PartWithRoom(int material, size_t vertices, size_t triangles);

    std::vector<MeshMaterial> materials_;  // in file order
    std::vector<MeshPart> parts_;          // in file order
};

}  // namespace wyndale::mediakit

/*
 * Collects materials and triangle parts into a Mesh. Add places a shape's vertices by its pose
 * (scale, then turn, then move) and appends them to the first part of that material with room. It
 * offsets the shape's triangle indexes by where its vertices land, so no part exceeds the 16-bit
 * counts. The count methods sum over all parts.
 */
#include "models/Mesh.h"

#include <cmath>
#include <numbers>

namespace wyndale::mediakit {
namespace {

// Converts degrees to radians, then turns about x, y and z in that order. For example, (0, 0, 1)
// turned 90 about x becomes (0, -1, 0).
Vec3 Turn(const Vec3& p, const Vec3& degrees) {
    const float rx = degrees.x * std::numbers::pi_v<float> / 180.0f;
    const float ry = degrees.y * std::numbers::pi_v<float> / 180.0f;
    const float rz = degrees.z * std::numbers::pi_v<float> / 180.0f;
    // The 3D library's rotation order: about x, then y, then z.
    Vec3 a{p.x, p.y * std::cos(rx) - p.z * std::sin(rx), p.y * std::sin(rx) + p.z * std::cos(rx)};
    Vec3 b{a.x * std::cos(ry) + a.z * std::sin(ry), a.y, -a.x * std::sin(ry) + a.z * std::cos(ry)};
    return Vec3{b.x * std::cos(rz) - b.y * std::sin(rz), b.x * std::sin(rz) + b.y * std::cos(rz), b.z};
}

}  // namespace

// An index is a position in materials_, which only grows, so it stays valid.
int Mesh::AddMaterial(const MeshMaterial& material) {
    materials_.push_back(material);
    return static_cast<int>(materials_.size()) - 1;
}

Vec3 Mesh::Place(const Vec3& point, const Pose& pose) {
    const Vec3 scaled{point.x * pose.scale.x, point.y * pose.scale.y, point.z * pose.scale.z};
    const Vec3 turned = Turn(scaled, pose.rotation);
    return Vec3{turned.x + pose.position.x, turned.y + pose.position.y, turned.z + pose.position.z};
}

// Uses first fit: it reuses the earliest part of the material that still takes both counts, or
// else starts a new part. The returned reference lasts only until parts_ grows again.
MeshPart& Mesh::PartWithRoom(int material, size_t vertices, size_t triangles) {
    for (MeshPart& part : parts_) {
        if (part.material == material && part.vertices.size() + vertices <= kMaxVertices &&
            part.triangles.size() + triangles <= kMaxTriangles) {
            return part;
        }
    }
    parts_.push_back(MeshPart{material, {}, {}});
    return parts_.back();
}

void Mesh::Add(int material, const std::vector<MeshVertex>& vertices, const std::vector<std::array<uint16_t, 3>>& triangles,
               const Pose& pose) {
    // Empty or oversized shapes are dropped silently. The shape's indexes must refer to its own
    // vertices. Because the chosen part keeps its vertex total within 65535, base plus any such
    // index fits in 16 bits.
    if (vertices.empty() || vertices.size() > kMaxVertices || triangles.size() > kMaxTriangles) return;
    MeshPart& part = PartWithRoom(material, vertices.size(), triangles.size());
    const auto base = static_cast<uint16_t>(part.vertices.size());
    for (const MeshVertex& vertex : vertices) part.vertices.push_back(MeshVertex{Place(vertex.position, pose), vertex.u, vertex.v});
    for (const auto& t : triangles) {
        part.triangles.push_back({static_cast<uint16_t>(base + t[0]), static_cast<uint16_t>(base + t[1]),
                                  static_cast<uint16_t>(base + t[2])});
    }
}

size_t Mesh::VertexCount() const {
    size_t count = 0;
    for (const MeshPart& part : parts_) count += part.vertices.size();
    return count;
}

size_t Mesh::TriangleCount() const {
    size_t count = 0;
    for (const MeshPart& part : parts_) count += part.triangles.size();
    return count;
}

}  // namespace wyndale::mediakit

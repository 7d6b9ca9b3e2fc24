/*
 * Builds a 3D Studio file in memory as nested chunks, each a 16-bit id, a 32-bit length and a body
 * that may itself hold chunks. Write works bottom-up: MaterialChunk and PartChunk each return a
 * finished chunk, these are appended into the editor chunk, and that goes inside the main chunk
 * after a version chunk. Every length is taken from a body that is already complete, so no chunk
 * is patched afterwards. WriteFile hands Write's bytes to the atomic file writer.
 */
#include "models/ThreeDsWriter.h"

#include "base/ByteStream.h"
#include "sys/FileIo.h"

#include <cstdio>

namespace wyndale::mediakit {
namespace {

constexpr uint16_t kMain = 0x4D4D;
constexpr uint16_t kVersion = 0x0002;
constexpr uint16_t kEditor = 0x3D3D;
constexpr uint16_t kMeshVersion = 0x3D3E;
constexpr uint16_t kMaterial = 0xAFFF;
constexpr uint16_t kMaterialName = 0xA000;
constexpr uint16_t kMaterialDiffuse = 0xA020;
constexpr uint16_t kTextureMap = 0xA200;
constexpr uint16_t kMapName = 0xA300;
constexpr uint16_t kColour24 = 0x0011;
constexpr uint16_t kObject = 0x4000;
constexpr uint16_t kTriangleMesh = 0x4100;
constexpr uint16_t kPoints = 0x4110;
constexpr uint16_t kFaces = 0x4120;
constexpr uint16_t kFaceMaterial = 0x4130;
constexpr uint16_t kTextureVertices = 0x4140;
constexpr uint32_t kFileVersion = 3;
constexpr uint16_t kEdgeFlags = 0x0007;  // all three edges visible

using Bytes = std::vector<uint8_t>;

// A chunk: its id, its whole length (header included) and the body.
Bytes Chunk(uint16_t id, const Bytes& body) {
    tavn::ByteWriter out;
    out.WriteU16(id);
    // The 6 counts the header itself, two bytes of id and four of length, so a chunk with a
    // 10-byte body records 16.
    out.WriteU32(static_cast<uint32_t>(body.size() + 6));
    out.WriteBytes(body);
    return out.Bytes();
}

void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

Bytes Text(const std::string& text) {
    // Strings are stored zero-terminated, so an empty name becomes a single zero byte.
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

Bytes U32Body(uint32_t value) {
    tavn::ByteWriter out;
    out.WriteU32(value);
    return out.Bytes();
}

Bytes MaterialChunk(const MeshMaterial& material) {
    Bytes body = Chunk(kMaterialName, Text(material.name));
    // The colour chunk sits inside the diffuse chunk and holds the three 8-bit channels in red,
    // green, blue order.
    Append(body, Chunk(kMaterialDiffuse, Chunk(kColour24, Bytes{material.red, material.green, material.blue})));
    if (!material.texture.empty()) Append(body, Chunk(kTextureMap, Chunk(kMapName, Text(material.texture))));
    return Chunk(kMaterial, body);
}

Bytes PartChunk(const MeshPart& part, const std::string& objectName, const std::string& materialName) {
    tavn::ByteWriter points;
    points.WriteU16(static_cast<uint16_t>(part.vertices.size()));
    for (const MeshVertex& v : part.vertices) {
        points.WriteFloat(v.position.x);
        // Writing z before y swaps the axes: a vertex at (1, 2, 3) goes out as 1, 3, 2.
        points.WriteFloat(v.position.z);
        points.WriteFloat(v.position.y);
    }
    tavn::ByteWriter faces;
    faces.WriteU16(static_cast<uint16_t>(part.triangles.size()));
    for (const auto& t : part.triangles) {
        faces.WriteU16(t[0]);
        // Swapping the last two indices reverses the winding, so {0, 1, 2} is written as 0, 2, 1.
        faces.WriteU16(t[2]);
        faces.WriteU16(t[1]);
        faces.WriteU16(kEdgeFlags);
    }
    tavn::ByteWriter group;
    group.WriteText(materialName);
    group.WriteU8(0);
    group.WriteU16(static_cast<uint16_t>(part.triangles.size()));
    // A part has a single material, so the group lists every face of the part, 0 up to the count
    // minus one, under that material's name.
    for (size_t i = 0; i < part.triangles.size(); ++i) group.WriteU16(static_cast<uint16_t>(i));
    Bytes faceBody = faces.Bytes();
    Append(faceBody, Chunk(kFaceMaterial, group.Bytes()));

    tavn::ByteWriter uvs;
    uvs.WriteU16(static_cast<uint16_t>(part.vertices.size()));
    for (const MeshVertex& v : part.vertices) {
        uvs.WriteFloat(v.u);
        uvs.WriteFloat(1.0f - v.v);
    }
    Bytes mesh = Chunk(kPoints, points.Bytes());
    Append(mesh, Chunk(kFaces, faceBody));
    Append(mesh, Chunk(kTextureVertices, uvs.Bytes()));

    // The object body is the zero-terminated name followed directly by the mesh chunk, with no
    // chunk header around the name.
    Bytes object = Text(objectName);
    Append(object, Chunk(kTriangleMesh, mesh));
    return Chunk(kObject, object);
}

}  // namespace

std::vector<uint8_t> ThreeDsWriter::Write(const Mesh& mesh) {
    Bytes editor = Chunk(kMeshVersion, U32Body(kFileVersion));
    for (const MeshMaterial& material : mesh.Materials()) Append(editor, MaterialChunk(material));
    // Parts are named part0, part1 and so on in mesh order.
    int number = 0;
    for (const MeshPart& part : mesh.Parts()) {
        char name[16];
        std::snprintf(name, sizeof name, "part%d", number++);
        // part.material indexes Materials() without a check, so it must be a valid index.
        Append(editor, PartChunk(part, name, mesh.Materials()[static_cast<size_t>(part.material)].name));
    }
    Bytes main = Chunk(kVersion, U32Body(kFileVersion));
    Append(main, Chunk(kEditor, editor));
    return Chunk(kMain, main);
}

bool ThreeDsWriter::WriteFile(const Mesh& mesh, const std::string& path) {
    return tavn::sys::WriteFileAtomically(path, Write(mesh));
}

}  // namespace wyndale::mediakit

/*
 * Builds the DirectX text model as one string, appended in a fixed order: the header, the Mesh's
 * vertex list and face list, then the nested texture-coordinate and material-list objects, then
 * the closing brace. All parts are merged into one mesh. Each helper walks the parts in the same
 * order, and the face writer shifts each part's indices past the vertices of the parts before it.
 * WriteFile stores the finished text through the atomic file writer.
 */
#include "models/XWriter.h"

#include "sys/FileIo.h"

#include <cstdio>

namespace wyndale::mediakit {
namespace {

// The formatted text goes into a 128-byte buffer, and snprintf cuts off anything longer.
std::string Format(const char* format, double a, double b, double c) {
    char line[128];
    std::snprintf(line, sizeof line, format, a, b, c);
    return line;
}

// Items of a list end with "," except the last, which ends with ";".
const char* Separator(size_t index, size_t count) { return index + 1 < count ? "," : ";"; }

void WriteVertices(const Mesh& mesh, std::string& out) {
    const size_t count = mesh.VertexCount();
    out += "  " + std::to_string(count) + ";\n";
    size_t index = 0;
    for (const MeshPart& part : mesh.Parts()) {
        for (const MeshVertex& v : part.vertices) {
            // Coordinates are written with five decimals each, so 1.5 prints as 1.50000.
            out += Format("  %.5f;%.5f;%.5f;", v.position.x, v.position.y, v.position.z) + Separator(index++, count) + "\n";
        }
    }
}

void WriteTriangles(const Mesh& mesh, std::string& out) {
    const size_t count = mesh.TriangleCount();
    out += "  " + std::to_string(count) + ";\n";
    size_t index = 0;
    // base counts the vertices of earlier parts. If part 0 has 4 vertices, part 1's triangle {0,
    // 1, 2} is written as 4, 5, 6.
    size_t base = 0;
    for (const MeshPart& part : mesh.Parts()) {
        for (const auto& t : part.triangles) {
            out += "  3;" + std::to_string(base + t[0]) + "," + std::to_string(base + t[1]) + "," + std::to_string(base + t[2]) + ";" +
                   Separator(index++, count) + "\n";
        }
        base += part.vertices.size();
    }
}

void WriteTextureCoordinates(const Mesh& mesh, std::string& out) {
    const size_t count = mesh.VertexCount();
    out += "  MeshTextureCoords {\n   " + std::to_string(count) + ";\n";
    size_t index = 0;
    for (const MeshPart& part : mesh.Parts()) {
        for (const MeshVertex& v : part.vertices) {
            char line[96];
            // v is written as it is, unlike in the 3D Studio writer, which flips it.
            std::snprintf(line, sizeof line, "   %.5f;%.5f;", static_cast<double>(v.u), static_cast<double>(v.v));
            out += std::string(line) + Separator(index++, count) + "\n";
        }
    }
    out += "  }\n";
}

void WriteMaterials(const Mesh& mesh, std::string& out) {
    const size_t faces = mesh.TriangleCount();
    out += "  MeshMaterialList {\n   " + std::to_string(mesh.Materials().size()) + ";\n   " + std::to_string(faces) + ";\n";
    size_t index = 0;
    for (const MeshPart& part : mesh.Parts()) {
        // There is one entry per face, in the same order as the face list, and every face of a
        // part carries that part's material index.
        for (size_t i = 0; i < part.triangles.size(); ++i) out += "   " + std::to_string(part.material) + Separator(index++, faces) + "\n";
    }
    for (const MeshMaterial& m : mesh.Materials()) {
        out += "   Material " + m.name + " {\n";
        // Channels scale from 0–255 to 0–1, so 128 prints as 0.502, and alpha is fixed at 1.
        out += Format("    %.3f;%.3f;%.3f;1.000;;\n", m.red / 255.0, m.green / 255.0, m.blue / 255.0);
        // Power, specular colour and emissive colour are all written as zero.
        out += "    0.000;\n    0.000;0.000;0.000;;\n    0.000;0.000;0.000;;\n";
        if (!m.texture.empty()) out += "    TextureFilename {\n     \"" + m.texture + "\";\n    }\n";
        out += "   }\n";
    }
    out += "  }\n";
}

}  // namespace

std::string XWriter::Write(const Mesh& mesh) {
    std::string out = "xof 0303txt 0032\n\nMesh model {\n";
    WriteVertices(mesh, out);
    WriteTriangles(mesh, out);
    WriteTextureCoordinates(mesh, out);
    WriteMaterials(mesh, out);
    out += "}\n";
    return out;
}

bool XWriter::WriteFile(const Mesh& mesh, const std::string& path) {
    return tavn::sys::WriteFileAtomically(path, std::string_view(Write(mesh)));
}

}  // namespace wyndale::mediakit

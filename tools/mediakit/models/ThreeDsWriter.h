// Writes a mesh as a 3D Studio file: the main and editor chunks, one material chunk per material
// (name, diffuse colour, texture map) and one object per mesh part (vertices, triangles with their
// material group, texture coordinates). The file is z-up with the other winding, so the writer
// swaps y and z, reverses each triangle and turns v over; the 3D library's loader undoes all three.
#pragma once

#include "models/Mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wyndale::mediakit {

class ThreeDsWriter {
public:
    // The file's bytes.
    static std::vector<uint8_t> Write(const Mesh& mesh);
    // Writes the file at the path; false when it cannot be written.
    static bool WriteFile(const Mesh& mesh, const std::string& path);
};

}  // namespace wyndale::mediakit

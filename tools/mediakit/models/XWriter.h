// Writes a mesh as a DirectX text model (".X"): one mesh of all parts' vertices and triangles,
// its texture coordinates and a material list naming each material's picture. The format shares
// the scene's axes and winding, so coordinates are written as they are.
#pragma once

#include "models/Mesh.h"

#include <string>

namespace wyndale::mediakit {

class XWriter {
public:
    // The file's text.
    static std::string Write(const Mesh& mesh);
    // Writes the file at the path; false when it cannot be written.
    static bool WriteFile(const Mesh& mesh, const std::string& path);
};

}  // namespace wyndale::mediakit

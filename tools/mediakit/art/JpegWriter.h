// Encodes pictures as JPEG files through the 3D library's image writer on a device without a
// window (the null driver), so that the kit needs no further library.
#pragma once

#include "art/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace irr {
class IrrlichtDevice;
}

namespace wyndale::mediakit {

class JpegWriter {
public:
    JpegWriter();   // opens the null device
    ~JpegWriter();  // closes it
    JpegWriter(const JpegWriter&) = delete;
    JpegWriter& operator=(const JpegWriter&) = delete;

    // The picture as a JPEG file of the quality (1..100); empty on failure.
    std::vector<uint8_t> Encode(const Picture& picture, int quality) const;
    // Writes the JPEG file at the path; false on failure.
    bool Write(const Picture& picture, int quality, const std::string& path) const;

private:
    irr::IrrlichtDevice* device_ = nullptr;  // the null device, owned
};

}  // namespace wyndale::mediakit

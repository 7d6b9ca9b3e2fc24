// Test helpers for pictures: an uncompressed Targa file made from a colour function or of one colour, and colour
// comparison with a tolerance for filtered or blended pixels.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace tavn::test {

// An uncompressed 32-bit Targa picture, rows from the top, each pixel 0xAARRGGBB.
inline std::vector<uint8_t> Targa(int width, int height, const std::function<uint32_t(int, int)>& colour) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = static_cast<uint8_t>(width);
    bytes[13] = static_cast<uint8_t>(width >> 8);
    bytes[14] = static_cast<uint8_t>(height);
    bytes[15] = static_cast<uint8_t>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;  // top-left origin, 8 alpha bits
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = colour(x, y);
            for (int shift : {0, 8, 16, 24}) bytes.push_back(static_cast<uint8_t>(pixel >> shift));
        }
    }
    return bytes;
}

// An uncompressed 32-bit Targa picture of one colour 0xAARRGGBB.
inline std::vector<uint8_t> PlainTarga(int width, int height, uint32_t colour) {
    return Targa(width, height, [colour](int, int) { return colour; });
}

// True when red, green and blue of the 0xRRGGBB colours differ by at most the tolerance each.
inline bool ColourNear(uint32_t colour, uint32_t expected, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((colour >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

}  // namespace tavn::test

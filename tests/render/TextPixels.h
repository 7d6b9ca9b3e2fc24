// Test helpers for text: a block of 32-bit pixels to draw into and the box of what was drawn.
#pragma once

#include "render/CImageLoader.h"
#include "render/PixelCanvas.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace tavn::test {

struct PixelBlock {
    PixelBlock(int blockWidth, int blockHeight, uint32_t fill = 0, bool alpha = true)
        : width(blockWidth), height(blockHeight), hasAlpha(alpha), pixels(static_cast<size_t>(blockWidth * blockHeight), fill) {}

    PixelTarget Target() { return {reinterpret_cast<uint8_t*>(pixels.data()), width, height, width * 4, hasAlpha}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }

    // The smallest rectangle holding every pixel the test accepts; all zero when none does.
    PixelRect BoxOf(const std::function<bool(uint32_t)>& accepted) const {
        PixelRect box{width, height, -1, -1};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!accepted(At(x, y))) continue;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
            }
        }
        return box.right < 0 ? PixelRect{} : box;
    }

    int Count(const std::function<bool(uint32_t)>& accepted) const {
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), accepted));
    }

    int width;
    int height;
    bool hasAlpha;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB
};

inline bool Inked(uint32_t pixel) { return (pixel >> 24) != 0; }
inline uint32_t Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
inline uint32_t Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
inline uint32_t Blue(uint32_t pixel) { return pixel & 0xFF; }

}  // namespace tavn::test

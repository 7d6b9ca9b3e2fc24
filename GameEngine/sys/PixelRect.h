// A rectangle of pixels: left and top inside it, right and bottom one past its last column and
// row. The one rectangle of the engine, from the platform's surfaces up to the screen's items.
#pragma once

namespace tavn {

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace tavn

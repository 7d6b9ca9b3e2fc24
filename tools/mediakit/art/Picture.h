// A picture being drawn: a 32-bit cairo image surface with its drawing context, a per-pixel
// shader for textures computed from noise, and the encoders the kit writes pictures with (PNG
// through cairo, uncompressed 32-bit Targa with alpha, and the straight-alpha pixels that the JPEG
// encoder takes).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wyndale::mediakit {

struct Colour {
    double red = 0;  // 0..1, not premultiplied
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

class Picture {
public:
    Picture(int width, int height);  // transparent black
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    cairo_t* Cairo() const { return cairo_; }  // the drawing context
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Sets every pixel to the colour the function gives for the pixel's centre (u, v), each in 0..1
    // from the top-left corner.
    void Shade(const std::function<Colour(double u, double v)>& colour);

    // The pixel as 0xAARRGGBB with straight (not premultiplied) alpha.
    uint32_t Pixel(int x, int y) const;
    // Every pixel as Pixel() gives it, row after row from the top.
    std::vector<uint32_t> Pixels() const;

    std::vector<uint8_t> PngBytes() const;  // the picture as a PNG file
    std::vector<uint8_t> TgaBytes() const;  // as an uncompressed 32-bit Targa file, top row first

    bool WritePng(const std::string& path) const;  // writes PngBytes() at the path; false on failure
    bool WriteTga(const std::string& path) const;  // writes TgaBytes() at the path; false on failure

private:
    static uint32_t Straight(uint32_t premultiplied);  // 0xAARRGGBB with the colour divided by alpha
    const uint32_t* Row(int y) const;                  // the surface's row, premultiplied

    int width_;                 // pixels
    int height_;
    cairo_surface_t* surface_;  // owned
    cairo_t* cairo_;            // owned, draws on surface_
};

}  // namespace wyndale::mediakit

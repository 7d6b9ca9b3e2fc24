// Where an image lands on the screen and how it is drawn there: the placement of an image by its
// position, alignment, scale, parent, crop and flips (a pure computation, the same on every
// device), and the rotating 2D draw of a textured rectangle on the 3D video drivers.
//
// The rotating draw turns the rectangle about a pivot, clockwise for positive angles (y grows
// downwards), fades it by the vertex colours' alpha and keys it by the texture's alpha channel.
// OpenGL draws it through the 3D pipeline in device coordinates. The two software renderers draw
// an upright, unfaded, untinted and unmirrored picture with the engine's own 2D image copy, keyed
// by the texture's alpha; the basic renderer's copy never stretches, so there a picture of another
// size is stretched on the processor, nearest texel by texel, into a scratch texture as large as
// the screen, which is then copied the same way. Anything else they compose on the processor: the
// picture is turned, mirrored, tinted and faded with cairo into the scratch texture. On Burning's renderer the copy blends by the
// composed alpha, so turned edges are smooth and fades exact. The basic renderer keeps 16-bit textures with one alpha bit
// and blends nothing: its turned images have hard edges and a fade shows as an ordered dither.
#pragma once

#include "core/DesignScaling.h"
#include "core/IrrlichtApi.h"
#include "render/CImageLoader.h"

#include <cstdint>

namespace tavn {

// Named alignment values; any other value is the image column or row that sits at the position.
constexpr int AlignLeft = -1;
constexpr int AlignTop = -2;
constexpr int AlignRight = -3;
constexpr int AlignBottom = -4;
constexpr int AlignCentre = -5;

// What the placement needs to know of an image.
struct ImageGeometry {
    float x = 0;                 // position of the alignment point, design pixels
    float y = 0;
    bool hasParent = false;      // the parent's position is added
    float parentX = 0;
    float parentY = 0;
    const DesignScaling* scaling = nullptr;  // the device's scaling of the 2D layer, or none
    float angle = 0;             // degrees
    int alignX = AlignCentre;
    int alignY = AlignCentre;
    float scaleX = 1;
    float scaleY = 1;
    PixelRect source;            // the picture's part drawn: the pack rectangle or the whole picture
    int width = 0;               // the image's size (a pack member's rectangle size)
    int height = 0;
    bool flipVertical = false;
    bool flipHorizontal = false;
    int cropLeft = 0;
    int cropTop = 0;
    int cropRight = 0;
    int cropBottom = 0;
    float atlasRotation = 0;     // 270 for a pack member stored turned
    int screenWidth = 0;         // the device's screen
    int screenHeight = 0;
};

// The result of placing an image.
struct ImagePlacement {
    PixelRect destination;  // screen rectangle before rotation
    PixelRect source;       // texels drawn; swapped sides mirror
    PixelRect drawn;        // what touch hit-tests use
    int pivotX = 0;         // turning point from the destination's top-left
    int pivotY = 0;
    float storedAngle = 0;  // the angle kept within (-360, 360)
    float rotation = 0;     // the angle drawn: stored angle plus atlas rotation, within (-360, 360)
};

// Places the image for the texture path of a draw.
ImagePlacement PlaceImage(const ImageGeometry& geometry);

// Cuts an upright, unmirrored copy to the screen: each side of the destination that lies beyond
// the screen is pulled back to its edge, and the source's side by the overhang divided by the
// copy's scale (cut to whole pixels). False when nothing of the copy lies on the screen.
bool ClipToScreen(PixelRect& destination, PixelRect& source, int screenWidth, int screenHeight);

// Corner colours of the rotating draw: the tint's red, green and blue, and alpha * 255 when alpha
// lies strictly between 0 and 1, otherwise opaque.
irr::video::SColor VertexColour(uint32_t tint, float alpha);

// Draws the texture's source rectangle into the destination turned by `angle` degrees about
// destination top-left plus the pivot, blended by the colour's alpha and the texture's alpha.
// `extent` is the size, in source pixels, of what the texture's original size holds (renderers
// that shrink pictures into textures scale the source by it). False when nothing could be drawn.
bool DrawRotatedImage(irr::video::IVideoDriver& driver, irr::video::ITexture* texture, irr::core::dimension2du extent,
                      const PixelRect& destination, const PixelRect& source, irr::video::SColor colour, float angle, int pivotX, int pivotY);

}  // namespace tavn

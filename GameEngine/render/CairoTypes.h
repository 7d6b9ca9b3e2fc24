// The 2D drawing library's object types, declared as cairo declares them, so that headers need not
// include the library: only the sources that call it do (and the compiler checks there that both
// declarations agree).
#pragma once

struct _cairo;
struct _cairo_surface;
struct _cairo_font_face;
using cairo_t = _cairo;                      // a drawing context
using cairo_surface_t = _cairo_surface;      // pixels a context draws into
using cairo_font_face_t = _cairo_font_face;  // a font face

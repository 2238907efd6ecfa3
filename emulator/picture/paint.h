// How a frame is painted, for the picture layer's own files: the PNG and the animation draw it
// alike, on cairo surfaces and contexts that free themselves.
#pragma once

#include <cairo.h>

#include <memory>

#include "game/screen.h"

namespace emu {

template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, Freer<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Freer<cairo_t, cairo_destroy>>;

// Paints the frame onto `cr`, a surface the size of its screen, as picture.h describes.
void paintScreen(cairo_t* cr, const Screen& screen);

}  // namespace emu

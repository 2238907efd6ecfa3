// How a frame is painted, for the picture layer's own files: the PNG and the animation draw it
// alike.
#pragma once

#include <cairo.h>

#include "game/screen.h"

namespace emu {

// Paints the frame onto `cr`, a surface the size of its screen, as picture.h describes.
void paintScreen(cairo_t* cr, const Screen& screen);

}  // namespace emu

/*
 * Paints a Screen with cairo and encodes it as a PNG held in a string. pictureOf makes the surface
 * and context, paintScreen fills them, and append collects the encoded bytes. The animation code
 * calls paintScreen with a context of its own.
 */
#include "picture/picture.h"

#include <cairo.h>

#include "picture/paint.h"

namespace emu {

namespace {

void setColour(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

void drawText(cairo_t* cr, const TextDraw& t, double width, double height) {
    cairo_select_font_face(cr, t.style.font == 1 ? scriptFamily : sansFamily,
                           CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // A scale of 0.35 on 720 lines gives 0.05 * 0.35 * 720 = 12.6 pixels.
    cairo_set_font_size(cr, 0.05 * t.style.scale * height);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    double x = t.x * width;
    if (t.style.centre) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, t.text.c_str(), &extents);
        x -= extents.x_advance * 0.5;
    }
    setColour(cr, t.style.colour);
    // cairo places text by its baseline; adding the ascent makes t.y the top of the line.
    cairo_move_to(cr, x, t.y * height + font.ascent);
    cairo_show_text(cr, t.text.c_str());
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Rectangles go first and texts second, so a text stays visible even when a rectangle was drawn
// after it.
void paintScreen(cairo_t* cr, const Screen& screen) {
    const double width = screen.width, height = screen.height;
    setColour(cr, backdrop);
    cairo_paint(cr);
    for (const Draw& d : screen.draws) {
        if (d.kind != Draw::Kind::rect) continue;
        const RectDraw& r = d.rect;
        // Written as a negation so that NaN sizes are skipped too.
        if (!(r.width > 0 && r.height > 0)) continue;  // the game draws nothing for these
        setColour(cr, r.colour);
        // Turns the centre into a corner: x 0.5 and width 0.2 on 1280 pixels start at 512.
        cairo_rectangle(cr, (r.x - r.width * 0.5) * width, (r.y - r.height * 0.5) * height,
                        r.width * width, r.height * height);
        cairo_fill(cr);
    }
    for (const Draw& d : screen.draws)
        if (d.kind == Draw::Kind::text) drawText(cr, d.text, width, height);
}

bool picturesDrawn() {
    return true;
}

std::string pictureOf(const Screen& screen) {
    const Surface surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, screen.width, screen.height));
    const Context context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return {};
    paintScreen(cr, screen);
    // cairo errors stay on the context, so one check covers the whole painting.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return {};

    std::string png;
    if (cairo_surface_write_to_png_stream(surface.get(), append, &png) != CAIRO_STATUS_SUCCESS)
        return {};
    return png;
}

}  // namespace emu

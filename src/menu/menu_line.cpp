/*
 * Turns a caption and a LineStyle into one frame's native text and rectangle calls. The style's
 * flags settle colours, scale and font, and its pixel lengths become fractions of the screen size,
 * which is asked for on every call. The text is drawn and then measured, since the rectangle,
 * drawn last, takes its height from the line count. The caption helpers only compose text and draw
 * nothing.
 */
#include "menu/menu_line.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "runtime/natives.h"

namespace {

struct Colour {
    std::int32_t r, g, b, a;
};

// What the flags of a line choose.
struct LinePaint {
    Colour text;
    Colour rect;
    float scale;
    std::int32_t font;
};

constexpr Colour white{255, 255, 255, 255};
constexpr Colour black{0, 0, 0, 255};
constexpr Colour titleRed{255, 51, 51, 255};

// Later rules override earlier ones: default, then active, then title.
LinePaint linePaint(const LineStyle& line) {
    // A style both active and title ends up with black text on red in font 1, at scale 0.5 if
    // rescaled.
    LinePaint paint{white, black, 0.35f, 0};
    if (line.active) {
        paint.text = black;
        paint.rect = white;
        if (line.rescaleText) paint.scale = 0.4f;
    }
    if (line.title) {
        paint.rect = titleRed;
        if (line.rescaleText) paint.scale = 0.5f;
        paint.font = 1;
    }
    return paint;
}

void setTextColour(Colour c) {
    natives::setTextColour(c.r, c.g, c.b, c.a);
}
void setTextDropShadow() {
    natives::setTextDropShadow(0, 0, 0, 0, 0);
}
void setTextEdge() {
    natives::setTextEdge(0, 0, 0, 0, 0);
}
void drawRect(float x, float y, float width, float height, Colour c) {
    natives::drawRect(x, y, width, height, c.r, c.g, c.b, c.a);
}

void applyTextSettings(const LinePaint& paint) {
    natives::setTextFont(paint.font);
    natives::setTextScale(0.0f, paint.scale);
    setTextColour(paint.text);
    natives::setTextCentre(0);
    setTextDropShadow();
    setTextEdge();
}

}  // namespace

void drawMenuLine(OwnedString caption, const LineStyle& line) {
    const LinePaint paint = linePaint(line);

    std::int32_t width = 0;
    std::int32_t height = 0;
    natives::getScreenSize(&width, &height);
    const float perWidth = 1.0f / static_cast<float>(width);
    const float perHeight = 1.0f / static_cast<float>(height);

    // On a 1280x720 screen a 250 by 9 line gives w = 0.195 and h = 0.0125.
    const float w = line.lineWidth * perWidth;
    const float h = line.lineHeight * perHeight;
    const float top = line.lineTop * perHeight;
    const float left = line.lineLeft * perWidth;
    const float textX = (line.textLeft + line.lineLeft) * perWidth;
    const float textY = top + 0.00278f + h - 0.005f;

    applyTextSettings(paint);
    natives::beginTextDraw("STRING");
    natives::addTextString(caption.c_str());
    natives::endTextDraw(textX, textY);

    // the rectangle grows with the number of lines the text takes
    applyTextSettings(paint);
    // The count gets the same settings, text and position as the draw, so that it measures the
    // text as drawn.
    natives::beginTextLineCount("STRING");
    natives::addTextString(caption.c_str());
    const std::int32_t lines = natives::endTextLineCount(textX, textY);

    // font 0 on every line, title lines included
    const float charHeight = natives::getCharacterHeight(paint.scale, 0);

    // With h = 0.0125, one line of text gives charHeight + 0.03; each further line adds one
    // charHeight.
    const float rectHeight = static_cast<float>(lines) * charHeight + h * 2.0f + 0.005f;
    // The native takes the rectangle's centre, hence the half width and half height added to its
    // left and top.
    drawRect(w * 0.5f + left, (top + 0.00278f) + rectHeight * 0.5f, w, rectHeight, paint.rect);
}

OwnedString menuLineText(OwnedString caption, const bool* state) {
    constexpr std::size_t paddedLength = 18;
    // The size test matters: resize alone would cut a longer caption to 18 characters.
    if (caption.size() < paddedLength) caption.resize(paddedLength, ' ');
    if (state != nullptr) caption += *state ? " [ON]" : " [OFF]";
    return caption;
}

void formatCaption(char (&buffer)[32], const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0) buffer[0] = '\0';  // a bad format leaves an empty caption, never garbage
    buffer[sizeof buffer - 1] = '\0';   // some C runtimes leave a cut string unterminated
}

#include "menu/menu_line.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "runtime/natives.h"

namespace {

struct Colour {
    std::int32_t r, g, b, a;
};

struct LineStyle {
    Colour text;
    Colour rect;
    float scale;
    std::int32_t font;
};

constexpr Colour white{255, 255, 255, 255};
constexpr Colour black{0, 0, 0, 255};
constexpr Colour titleRed{255, 51, 51, 255};

// Later rules override earlier ones: default, then active, then title.
LineStyle lineStyle(bool active, bool title, bool rescaleText) {
    LineStyle style{white, black, 0.35f, 0};
    if (active) {
        style.text = black;
        style.rect = white;
        if (rescaleText) style.scale = 0.4f;
    }
    if (title) {
        style.rect = titleRed;
        if (rescaleText) style.scale = 0.5f;
        style.font = 1;
    }
    return style;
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

void applyTextSettings(const LineStyle& style) {
    natives::setTextFont(style.font);
    natives::setTextScale(0.0f, style.scale);
    setTextColour(style.text);
    natives::setTextCentre(0);
    setTextDropShadow();
    setTextEdge();
}

}  // namespace

void drawMenuLine(OwnedString caption, float lineWidth, float lineHeight, float lineTop,
                  float lineLeft, float textLeft, bool active, bool title, bool rescaleText) {
    const LineStyle style = lineStyle(active, title, rescaleText);

    std::int32_t width = 0;
    std::int32_t height = 0;
    natives::getScreenSize(&width, &height);
    const float perWidth = 1.0f / static_cast<float>(width);
    const float perHeight = 1.0f / static_cast<float>(height);

    const float w = lineWidth * perWidth;
    const float h = lineHeight * perHeight;
    const float top = lineTop * perHeight;
    const float left = lineLeft * perWidth;
    const float textX = (textLeft + lineLeft) * perWidth;
    const float textY = top + 0.00278f + h - 0.005f;

    applyTextSettings(style);
    natives::beginTextDraw("STRING");
    natives::addTextString(caption.c_str());
    natives::endTextDraw(textX, textY);

    // the rectangle grows with the number of lines the text takes
    applyTextSettings(style);
    natives::beginTextLineCount("STRING");
    natives::addTextString(caption.c_str());
    const std::int32_t lines = natives::endTextLineCount(textX, textY);

    // font 0 on every line, title lines included
    const float charHeight = natives::getCharacterHeight(style.scale, 0);

    const float rectHeight = static_cast<float>(lines) * charHeight + h * 2.0f + 0.005f;
    drawRect(w * 0.5f + left, (top + 0.00278f) + rectHeight * 0.5f, w, rectHeight, style.rect);
}

OwnedString menuLineText(OwnedString caption, const bool* state) {
    constexpr std::size_t paddedLength = 18;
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

// What the plug-in drew in one frame: texts and rectangles in call order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace emu {

struct Rgba {
    std::int32_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The game world behind the menus, as pictures and the terminal show it: a dull slate that
// neither the black nor the white of a menu line blends into.
inline constexpr Rgba backdrop{58, 66, 82, 255};

// The text settings in force when a text is drawn. The host game forgets them after every
// draw or line count, so a setting that isn't repeated falls back to these defaults.
struct TextStyle {
    std::int32_t font = 0;
    float scale = 1.0f;
    Rgba colour{255, 255, 255, 255};
    bool centre = false;
    std::array<std::int32_t, 5> shadow{};  // as last set; all zero when never set
    std::array<std::int32_t, 5> edge{};
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextDraw {
    TextStyle style;
    float x = 0, y = 0;  // screen fractions
    std::string text;
    friend bool operator==(const TextDraw&, const TextDraw&) = default;
};

struct RectDraw {
    float x = 0, y = 0;  // centre, screen fractions
    float width = 0, height = 0;
    Rgba colour;
    friend bool operator==(const RectDraw&, const RectDraw&) = default;
};

struct Draw {
    enum class Kind : std::uint8_t { text, rect } kind;
    TextDraw text;  // when kind is text
    RectDraw rect;  // when kind is rect
    // field by field; a NaN is equal to nothing
    friend bool operator==(const Draw&, const Draw&) = default;
};

// The resolution the host game reports unless told otherwise, which the menus were laid out for.
constexpr std::int32_t defaultScreenWidth = 1280;
constexpr std::int32_t defaultScreenHeight = 720;

struct Screen {
    std::int32_t width = defaultScreenWidth;
    std::int32_t height = defaultScreenHeight;
    std::vector<Draw> draws;  // in call order
};

}  // namespace emu

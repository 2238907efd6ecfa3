/*
 * Rebuilds lines of text from a flat list of draws, telling titles and the active line by the
 * colour of the rectangle drawn right after each text. lines() does this pairing in draw order,
 * linesByPosition() sorts its result, and describe() prints the sorted lines.
 */
#include "screen.h"

#include <algorithm>

namespace emu {

namespace {
constexpr Rgba titleRed{255, 51, 51, 255};
constexpr Rgba white{255, 255, 255, 255};
}  // namespace

std::vector<ScreenLine> Screen::lines() const {
    std::vector<ScreenLine> out;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (draws[i].kind != Draw::Kind::text) continue;
        const TextDraw& t = draws[i].text;
        ScreenLine line{t.text, t.style.colour, {}, t.style.font, t.style.scale, t.x, t.y};
        // Only the very next draw counts: a text followed by another text has no rectangle.
        if (i + 1 < draws.size() && draws[i + 1].kind == Draw::Kind::rect) {
            line.rectColour = draws[i + 1].rect.colour;
            line.title = line.rectColour == titleRed;
            line.active = line.rectColour == white;
        }
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<ScreenLine> Screen::linesByPosition() const {
    std::vector<ScreenLine> out = lines();
    std::stable_sort(out.begin(), out.end(), [](const ScreenLine& a, const ScreenLine& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return out;
}

std::string Screen::describe() const {
    std::string out;
    for (const ScreenLine& line : linesByPosition()) {
        out += line.title ? "# " : line.active ? "> " : "  ";
        // An empty title is trimmed to "#"; trimming can't reach the line before, which ends in
        // '\n'.
        out += line.text;
        // trailing padding says nothing on a terminal
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        out += '\n';
    }
    return out;
}

}  // namespace emu

/*
 * Reads a drawn frame back as menu lines. menuLines pairs draws by their order and tells the title
 * and the active line by the rectangle's colour; menuLinesByPosition sorts its result, menuTexts
 * adds the markers and describeMenu joins the texts. Each builds on the one before, so a change to
 * the pairing reaches them all.
 */
#include "game/menu_screen.h"

#include <algorithm>

namespace emu {

namespace {
// the plug-in's title rectangle, and the rectangle of the active line
constexpr Rgba titleRed{255, 51, 51, 255};
constexpr Rgba white{255, 255, 255, 255};
}  // namespace

std::vector<ScreenLine> menuLines(const Screen& screen) {
    const std::vector<Draw>& draws = screen.draws;
    std::vector<ScreenLine> out;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (draws[i].kind != Draw::Kind::text) continue;
        const TextDraw& t = draws[i].text;
        ScreenLine line{t.text, t.style.colour, {}, t.style.font, t.style.scale, t.x, t.y};
        // Only the very next draw counts: in text, text, rectangle, the first text gets no
        // rectangle and is neither title nor active.
        if (i + 1 < draws.size() && draws[i + 1].kind == Draw::Kind::rect) {
            line.rectColour = draws[i + 1].rect.colour;
            line.title = line.rectColour == titleRed;
            line.active = line.rectColour == white;
        }
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<ScreenLine> menuLinesByPosition(const Screen& screen) {
    std::vector<ScreenLine> out = menuLines(screen);
    // Stable, so lines at the same place keep their draw order.
    std::stable_sort(out.begin(), out.end(), [](const ScreenLine& a, const ScreenLine& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return out;
}

std::vector<std::string> menuTexts(const Screen& screen) {
    std::vector<std::string> out;
    for (const ScreenLine& line : menuLinesByPosition(screen)) {
        std::string text = line.title ? "# " : line.active ? "> " : "  ";
        text += line.text;
        // trailing padding says nothing to a reader
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out.push_back(std::move(text));
    }
    return out;
}

std::string describeMenu(const Screen& screen) {
    std::string out;
    for (const std::string& line : menuTexts(screen)) {
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace emu

// The frame read as menu lines, as a player sees them: which line is the title, which is the
// active one, and what they say. This is the one place that knows the colours the plug-in draws
// its lines in; the tests, the invariants and every front end read the screen through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/screen.h"

namespace emu {

// One menu line: a text and the rectangle drawn right after it.
struct ScreenLine {
    std::string text;
    Rgba textColour;
    Rgba rectColour;
    std::int32_t font = 0;
    float scale = 0;
    float x = 0, y = 0;
    bool active = false;  // black text on white
    bool title = false;   // on the red title rectangle
};

// The lines of the frame in draw order: each text paired with the rectangle that follows it.
std::vector<ScreenLine> menuLines(const Screen& screen);
// The same lines from the top of the screen down, left to right.
std::vector<ScreenLine> menuLinesByPosition(const Screen& screen);
// The texts from the top down, their trailing padding cut: "# " before the title, "> " before
// the active line, two spaces before the rest. Empty when nothing is drawn.
std::vector<std::string> menuTexts(const Screen& screen);
// menuTexts as one text, a line each.
std::string describeMenu(const Screen& screen);

}  // namespace emu

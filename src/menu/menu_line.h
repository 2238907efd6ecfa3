// One menu line: a text on a filled rectangle, drawn for one frame.
#pragma once

#include <string>

#include "menu/frame_arena.h"

// Line texts are owned strings composed afresh every frame. The menus give them a frame-local
// buffer as their memory, so drawing takes nothing from the heap.
using OwnedString = std::basic_string<char, std::char_traits<char>, FrameAllocator<char>>;

// Where a line stands and how it looks, given by name where it is used:
// {.lineWidth = 250, .lineHeight = 15, ..., .title = true}. Lengths are pixels of the resolution
// the host reports.
struct LineStyle {
    float lineWidth = 0;       // of the rectangle
    float lineHeight = 0;      // the margin above the text, and again below it
    float lineTop = 0;         // the rectangle's top
    float lineLeft = 0;        // the rectangle's left edge
    float textLeft = 0;        // the text's offset from lineLeft
    bool active = false;       // black text on white
    bool title = false;        // on the red rectangle, in font 1
    bool rescaleText = false;  // the larger active and title scales; else 0.35 for every line
};

// Draws `caption` on its rectangle.
void drawMenuLine(OwnedString caption, const LineStyle& line);

// The title line every menu starts with; the spawn grid's is wider than a list menu's.
constexpr LineStyle menuTitleLine(float lineWidth) {
    return {.lineWidth = lineWidth,
            .lineHeight = 15,
            .lineTop = 18,
            .lineLeft = 0,
            .textLeft = 5,
            .title = true,
            .rescaleText = true};
}

// The caption padded with spaces to 18 characters, then " [ON]" or " [OFF]" when `state` is set.
OwnedString menuLineText(OwnedString caption, const bool* state);

// printf into a 32-byte buffer; output past 31 characters is cut, and the buffer always ends in
// a NUL.
void formatCaption(char (&buffer)[32], const char* format, ...);

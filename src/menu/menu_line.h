// One menu line: a text on a filled rectangle, drawn for one frame.
#pragma once

#include <string>

#include "menu/frame_arena.h"

// Line texts are owned strings composed afresh every frame. The menus give them a frame-local
// buffer as their memory, so drawing takes nothing from the heap.
using OwnedString = std::basic_string<char, std::char_traits<char>, FrameAllocator<char>>;

// Draws `caption` on its rectangle. Lengths are pixels of the resolution the host reports:
// `lineHeight` is the margin above and below the text, `textLeft` the text's offset from
// `lineLeft`. `active` and `title` choose the colours, `rescaleText` the larger active and title
// scales.
void drawMenuLine(OwnedString caption, float lineWidth, float lineHeight, float lineTop,
                  float lineLeft, float textLeft, bool active, bool title, bool rescaleText);

// The caption padded with spaces to 18 characters, then " [ON]" or " [OFF]" when `state` is set.
OwnedString menuLineText(OwnedString caption, const bool* state);

// printf into a 32-byte buffer; output past 31 characters is cut, and the buffer always ends in
// a NUL.
void formatCaption(char (&buffer)[32], const char* format, ...);

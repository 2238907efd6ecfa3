// A frame drawn as the host game would show it, at the emulated resolution, as PNG bytes.
//
//   - The game world behind the menus is the backdrop colour.
//   - Rectangles are filled at their centre and size, in their colours, in the order drawn; then
//     the texts, in the order drawn, lie over them as they do in the game.
//   - A text starts at its position: its left edge there (its middle, when centred), and its top
//     there, the font's ascent above the baseline. Its pixel size (the font's em) is the emulated
//     character height, 0.05 × scale × screen height: 12.6 pixels at scale 0.35 on 720 lines.
//   - Font 0 is the sans face "DejaVu Sans"; font 1, the game's script face, is "Z003". Any other
//     font number draws in the sans face. Fonts are found by family through fontconfig.
#pragma once

#include <string>

#include "game/screen.h"

namespace emu {

inline constexpr const char* sansFamily = "DejaVu Sans";
inline constexpr const char* scriptFamily = "Z003";

// The largest screen side a picture is drawn at, in pixels (cairo's limit); the least is 1.
inline constexpr int largestPictureSide = 32767;

// Whether this host draws pictures at all: the Windows host has no cairo.
bool picturesDrawn();

// The PNG file of the frame; empty when it could not be drawn.
std::string pictureOf(const Screen& screen);

}  // namespace emu

// Frames drawn as an animated GIF that loops for ever, as a project page shows it inline. Each
// frame is drawn as pictureOf draws it (picture.h), in colours palette.h chooses: flat colours
// exact, antialiased text in the ramps between them, and no dithering.
//
//   - A frame is shown for its virtual time. GIF delays are hundredths of a second: a frame ends
//     at its end time rounded to the nearest hundredth, so the remainders carry over and the
//     delays add up to the whole time, rounded once.
//   - A frame that would be shown for less than the shortest delay is left out and its time
//     goes to the frame before (or, at the start, to the one after): viewers show a delay of 0
//     or 1 hundredth as a tenth of a second, which would slow the animation down.
//   - A frame that shows what the one before showed is merged into it, its delay added.
//   - Only the rectangle that changed since the frame before is stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/screen.h"

namespace emu {

// One frame of an animation: what it showed, and for how many virtual milliseconds.
struct AnimationFrame {
    Screen screen;
    std::uint64_t ms = 0;
};

inline constexpr std::uint32_t shortestDelay = 2;      // hundredths of a second
inline constexpr std::uint32_t longestDelay = 65'535;  // a longer frame is stored as several

// The GIF file of the frames, in order; all have the screen size of the first. Empty when they
// could not be drawn, or there are none.
std::string animationOf(const std::vector<AnimationFrame>& frames);

}  // namespace emu

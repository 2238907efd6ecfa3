// The host game as the natives see it: the world, the frame being drawn, the text being put
// together, and how the game answers. Nothing here knows of the script host that calls in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/hostile_answers.h"
#include "game/screen.h"
#include "game/world.h"

namespace emu {

// A text being put together between its begin native and its draw or line count.
struct TextCommand {
    enum class Kind : std::uint8_t { none, draw, lineCount } kind = Kind::none;
    std::string text;
};

struct Game {
    World world;
    Screen drawing;  // this frame's draws, on the screen of the emulated resolution
    TextStyle textStyle;
    TextCommand textCommand;
    HostileAnswers answers;
    std::uint64_t frame = 0;  // the frame being run

    // What the natives found wrong in the call being made; the host reports and clears them.
    std::vector<std::string> faults;
    void fault(std::string what) { faults.push_back(std::move(what)); }
};

}  // namespace emu

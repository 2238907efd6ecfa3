// Whether the terminal can be played in, asked of its description before anything is drawn.
#pragma once

#include <string>

namespace emu {

// Why the terminal `term` names can't show play, in a few words for a one-line message; empty
// when it can. Play moves the cursor to draw, so a terminal that can't (TERM=dumb) is refused,
// as is one that the system has no description of. Nothing is written to the terminal.
std::string terminalUnfit(const char* term);

}  // namespace emu

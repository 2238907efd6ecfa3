// retinue-host play: the plug-in in the terminal, in real time, on the same virtual-clock host
// as the tests. The emulated game screen is scaled into the terminal beside a panel of the
// world, over the last native calls and a line of help.
#pragma once

#include <ostream>

#include <string>
#include <vector>

#include "host/plugin.h"

namespace emu {

// retinue-host play; `args` are what follows "play", and there are none. Exit status: 0 when the
// player quit, 1 when the plug-in misbehaved (its faults follow on `err`), 2 when there is no
// terminal to play in (one line on `err`).
int playCommand(const std::vector<std::string>& args, const Plugin& plugin, std::ostream& err);

}  // namespace emu

// retinue-host run: a scenario played on the emulated host, and what it leaves: the trace, the
// world, pictures of frames, the screens it showed. Callable from tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/plugin.h"

namespace emu {

// `args` start with "run". Exit status: 0 done, 1 the plug-in misbehaved (a fault), 2 bad input
// or a plug-in file that cannot be loaded (one line on `err`).
int runCommand(const std::vector<std::string>& args, const Plugin& plugin, std::ostream& out,
               std::ostream& err);

}  // namespace emu

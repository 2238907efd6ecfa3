// retinue-host run: a scenario played on the emulated host, and what it leaves: the trace, the
// world, pictures of frames, the screens it showed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "host/plugin.h"

namespace emu {

// The run command, for a program's command line; `linked` is the plug-in linked into this host,
// if any. Exit status: 0 done; 1 the plug-in misbehaved (its faults follow on the error stream)
// or an output could not be written (one line naming it and the reason); 2 bad input or a
// plug-in file that cannot be loaded (one line).
Command declareRun(const Plugin& linked);

// retinue-host run on its own, for tests and tools; `args` start with "run".
int runCommand(const std::vector<std::string>& args, const Plugin& plugin, std::ostream& out,
               std::ostream& err);

}  // namespace emu

// retinue-host diff: two traces compared as they stream, each plain or compressed, to the first
// event at which they part.
#pragma once

#include "cli/command_line.h"

namespace emu {

// The diff command, for a program's command line. Exit status: 0 the same; 1 they part (where,
// with the events around it, on standard output); 2 a file that can't be read, isn't a trace or
// is damaged, or a report that can't be written (one line).
Command declareDiff();

}  // namespace emu

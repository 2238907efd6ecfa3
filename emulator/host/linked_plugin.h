// The plug-in linked into this program, as the emulated host loads it.
#pragma once

#include "host/plugin.h"

namespace emu {
Plugin linkedPlugin();
}

/*
 * Hands the host the linked-in entry and reset, naming no file.
 */
#include "host/linked_plugin.h"

#include "runtime/entry.h"

namespace emu {

Plugin linkedPlugin() {
    return Plugin{DllMain, retinueFreshLoad, {}};
}

}  // namespace emu

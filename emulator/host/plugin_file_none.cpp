// Hosts other than Windows have the plug-in linked in and load no library files.
#include "host/plugin.h"

namespace emu {

HINSTANCE__* loadPluginFile(const std::string& /*file*/) {
    throw LoadError(
        "only the Windows host loads a plug-in file; this one has the plug-in linked in");
}

void freePluginFile(HINSTANCE__* /*module*/) {}

}  // namespace emu

#include "host/linked_plugin.h"

#include "runtime/platform.h"

// What the plug-in's build gives a program that links it in: its library entry, and the data of
// a freshly loaded library, which a host gives it before every load after the first.
extern "C" BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID reserved);
extern "C" void retinueFreshLoad();

namespace emu {

Plugin linkedPlugin() {
    return Plugin{DllMain, retinueFreshLoad, {}};
}

}  // namespace emu

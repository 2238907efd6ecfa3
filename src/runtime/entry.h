// What the plug-in gives the program that loads it: its library entry and, built only where the
// plug-in is linked into a host program rather than loaded as a library, the data of a fresh load.
#pragma once

#include "runtime/platform.h"

// The loader calls it. On process attach it registers the script with the host; TRUE for every
// reason, and nothing is done on detach.
extern "C" BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID reserved);

// Gives the plug-in the data of a freshly loaded library, for a host that links it in and loads
// it again.
extern "C" void retinueFreshLoad();

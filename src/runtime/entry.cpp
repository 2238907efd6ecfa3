// The library entry: the loader calls it, and on process attach it hands the script to the host.
#include "runtime/entry.h"

#include "runtime/script.h"
#include "runtime/script_host.h"

extern "C" BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID /*reserved*/) {
    // The script is never unregistered and nothing is released on detach: the host game's
    // process ends with it.
    if (reason == DLL_PROCESS_ATTACH) scriptRegister(module, scriptMain);
    return TRUE;
}

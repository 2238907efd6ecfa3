// The emulated ScriptHookV.dll: the five host functions, exported under the names the script
// host gives them (a .def made from retinue.def). It works only inside retinue-host.exe, whose
// emulated host it forwards every call to; loaded anywhere else, it refuses to load.
#include "host/script_host_table.h"
#include "runtime/platform.h"  // <windows.h>
#include "runtime/script_host.h"

namespace {
const emu::ScriptHostTable* host = nullptr;
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID /*reserved*/) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    // the loader brings this DLL in for a plug-in that the host program is loading
    host = reinterpret_cast<const emu::ScriptHostTable*>(
        GetProcAddress(GetModuleHandleW(nullptr), emu::scriptHostTableName));
    return host != nullptr ? TRUE : FALSE;
}

void scriptRegister(HMODULE module, void (*entry)()) {
    host->scriptRegister(module, entry);
}
void scriptWait(DWORD ms) {
    host->scriptWait(ms);
}
void nativeInit(std::uint64_t hash) {
    host->nativeInit(hash);
}
void nativePush64(std::uint64_t value) {
    host->nativePush64(value);
}
std::uint64_t* nativeCall() {
    return host->nativeCall();
}

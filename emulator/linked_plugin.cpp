#include "linked_plugin.h"

#include "runtime/platform.h"
#include "runtime/script_state.h"

extern "C" BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID reserved);

namespace emu {

namespace {
// A library loaded afresh starts with zeroed data; linked in, it has to be given it.
void freshLoad() {
    scriptState = ScriptState{};
}
}  // namespace

Plugin linkedPlugin() {
    return Plugin{DllMain, freshLoad, {}};
}

}  // namespace emu

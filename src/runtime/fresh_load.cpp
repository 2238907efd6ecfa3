// Built only when the plug-in is linked into a host program rather than loaded as a library: such
// a host loads it again by giving it the data a fresh load would. scriptState is the plug-in's one
// mutable global; the test of the plug-in's data sections keeps it so.
#include "runtime/entry.h"
#include "runtime/script_state.h"

extern "C" void retinueFreshLoad() {
    scriptState = ScriptState{};
}

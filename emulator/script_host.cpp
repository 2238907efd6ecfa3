// The host-shaped face: the five host functions and the two Windows functions the plug-in
// calls, routed to the running emulated host.
#include "runtime/script_host.h"
#include "host.h"
#include "runtime/platform.h"

using emu::Host;

void scriptRegister(HMODULE module, void (*entry)()) {
    Host::current().scriptRegister(module, entry);
}
void scriptWait(DWORD ms) {
    Host::current().scriptWait(ms);
}
void nativeInit(std::uint64_t hash) {
    Host::current().nativeInit(hash);
}
void nativePush64(std::uint64_t value) {
    Host::current().nativePush64(value);
}
std::uint64_t* nativeCall() {
    return Host::current().nativeCall();
}

#if !defined(_WIN32)
SHORT GetAsyncKeyState(int vKey) {
    return Host::current().getAsyncKeyState(vKey);
}
DWORD GetTickCount() {
    return Host::current().getTickCount();
}
#endif

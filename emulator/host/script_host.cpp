// The host-shaped face: the five host functions and the two Windows functions the plug-in
// calls, routed to the running emulated host.
#include "runtime/script_host.h"
#include "host/host_core.h"
#include "runtime/platform.h"

using emu::HostCore;

void scriptRegister(HMODULE module, void (*entry)()) {
    HostCore::current().scriptRegister(module, entry);
}
void scriptWait(DWORD ms) {
    HostCore::current().scriptWait(ms);
}
void nativeInit(std::uint64_t hash) {
    HostCore::current().nativeInit(hash);
}
void nativePush64(std::uint64_t value) {
    HostCore::current().nativePush64(value);
}
std::uint64_t* nativeCall() {
    return HostCore::current().nativeCall();
}

#if !defined(_WIN32)
SHORT GetAsyncKeyState(int vKey) {
    return HostCore::current().getAsyncKeyState(vKey);
}
DWORD GetTickCount() {
    return HostCore::current().getTickCount();
}
#endif

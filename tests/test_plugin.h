// What the small plug-ins of the tests' own are made of: a native call made as a plug-in makes
// it, through the host's functions, and a text given as a pointer in a slot.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "play.h"
#include "runtime/platform.h"
#include "runtime/script_host.h"

// A native call as a plug-in makes it: init, a push a slot, call.
inline void call(std::string_view name, std::initializer_list<std::uint64_t> slots) {
    nativeInit(nativeNamed(name).hash);
    for (const std::uint64_t slot : slots)
        nativePush64(slot);
    nativeCall();
}

// A text argument's slot.
inline std::uint64_t text(const char* s) {
    return reinterpret_cast<std::uintptr_t>(s);
}

// A linked plug-in's fresh load, for one whose data needs none.
inline void nothingToReset() {}

// What a script does once it has done what it is for: waits, frame after frame.
inline void idle() {
    for (;;)
        scriptWait(0);
}

// A library entry that registers `script` when the plug-in is loaded.
template <void (*script)()>
int registers(HINSTANCE__* module, std::uint32_t reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) scriptRegister(module, script);
    return TRUE;
}

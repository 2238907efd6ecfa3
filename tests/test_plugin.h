// What the small plug-ins of the tests' own are made of: a native call made as a plug-in makes
// it, through the host's functions, and a text given as a pointer in a slot.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "play.h"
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

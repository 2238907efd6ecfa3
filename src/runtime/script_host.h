// The five functions of the script host, ScriptHookV.dll.
//
// The host is built with MSVC and exports them under C++ names. MSVC declares them as they are
// and its linkage yields exactly those names. Other compilers give them C linkage and map them
// onto the decorated names through the import library (retinue.def).
#pragma once

#include <cstdint>

#include "runtime/platform.h"

#if defined(_MSC_VER)
#define SCRIPT_HOST_API __declspec(dllimport)
#else
#define SCRIPT_HOST_API extern "C"
#endif

// Registers the script entry of `module`. The host later runs `entry` on a fiber of its own,
// once per game frame until it yields. Called once, from the library entry on process attach.
SCRIPT_HOST_API void scriptRegister(HMODULE module, void (*entry)());

// Yields the script fiber and returns on the first later frame at which `ms` have passed;
// 0 means the next frame. Script fiber only.
SCRIPT_HOST_API void scriptWait(DWORD ms);

// Begins a native call of the engine function named by `hash`. Script fiber only; one call at
// a time, so every argument must be ready before this is called.
SCRIPT_HOST_API void nativeInit(std::uint64_t hash);

// Appends one 64-bit argument slot to the call begun by nativeInit.
SCRIPT_HOST_API void nativePush64(std::uint64_t value);

// Performs the call and returns the host's result storage. It stays valid only until the next
// native call begins, so the result is read at once.
SCRIPT_HOST_API std::uint64_t* nativeCall();

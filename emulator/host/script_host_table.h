// How the emulated ScriptHookV.dll reaches the emulated host on Windows. The host program,
// retinue-host.exe, exports this table of the five host functions under scriptHostTableName;
// the DLL, loaded for the plug-in's imports, looks it up and forwards every call through it.
#pragma once

#include <cstdint>

#include "runtime/platform.h"

namespace emu {

struct ScriptHostTable {
    void (*scriptRegister)(HMODULE module, void (*entry)());
    void (*scriptWait)(DWORD ms);
    void (*nativeInit)(std::uint64_t hash);
    void (*nativePush64)(std::uint64_t value);
    std::uint64_t* (*nativeCall)();
};

inline constexpr const char* scriptHostTableName = "retinueScriptHost";

}  // namespace emu

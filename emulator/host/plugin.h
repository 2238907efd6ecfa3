// The plug-in as the host loads it: linked into the host program, with its library entry and a
// way to give it the data of a freshly loaded library; or a library file that the system's own
// loader loads, as the script host loads it. Only the Windows host loads files.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

struct HINSTANCE__;

namespace emu {

struct Plugin {
    int (*entry)(HINSTANCE__* module, std::uint32_t reason, void* reserved) = nullptr;
    void (*freshLoad)() = nullptr;
    std::string file;  // when set, the plug-in is loaded from this file instead
};

// The file could not be loaded; what() is the loader's own message.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Loads `file` with the system loader, which resolves its imports (ScriptHookV.dll is looked for
// in the file's own folder first) and runs its library entry on the way. Then points the file's
// imports of GetAsyncKeyState and GetTickCount at the running host's keyboard and clock.
// Throws LoadError.
HINSTANCE__* loadPluginFile(const std::string& file);

// Unloads a file loaded by loadPluginFile.
void freePluginFile(HINSTANCE__* module);

}  // namespace emu

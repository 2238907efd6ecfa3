// The plug-in as a library file, loaded by the system's own loader as the script host loads it.
// Only the Windows host can; elsewhere the plug-in is linked into the host program.
#pragma once

#include <stdexcept>
#include <string>

struct HINSTANCE__;

namespace emu {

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

// Loading the plug-in on Windows: the system loader loads retinue.asi, resolves its imports
// against the emulated ScriptHookV.dll and runs its library entry, as under the real host.
#include "host/plugin.h"

#include <cstring>
#include <filesystem>

#include "host/host_core.h"
#include "host/script_host_table.h"
#include "runtime/script_host.h"

// The five host functions of script_host.cpp, for the emulated ScriptHookV.dll to call.
extern "C" {
__declspec(dllexport) extern const emu::ScriptHostTable retinueScriptHost;
const emu::ScriptHostTable retinueScriptHost{scriptRegister, scriptWait, nativeInit, nativePush64,
                                             nativeCall};
}

namespace emu {

namespace {

// The keyboard and clock the plug-in reads instead of the system's.
SHORT WINAPI hostGetAsyncKeyState(int vKey) {
    return HostCore::current().getAsyncKeyState(vKey);
}
DWORD WINAPI hostGetTickCount() {
    return HostCore::current().getTickCount();
}

// Walks the module's import descriptors and overwrites the import address table entry that the
// loader filled in for `function`, whichever DLL it comes from: the standard way for a host to
// redirect a module's imports. A module that doesn't import it by name is left as it is; false
// only when the entry can't be written.
bool redirectImport(HMODULE module, const char* function, const void* replacement) {
    auto* const base = reinterpret_cast<std::uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return true;

    for (auto* dll =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
        // the names stay in the lookup table; the address table holds what the loader bound
        if (dll->OriginalFirstThunk == 0) continue;
        const auto* name =
            reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;

            DWORD protection = 0;
            if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE,
                                &protection))
                return false;
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
        }
    }
    return true;
}

// The system's words for `error`, its inserts filled: %1 with `file`, the file's name, as the
// loader's messages mean it ("Bad EXE format for %1."); any other, which nothing fills, dropped.
std::string systemMessage(DWORD error, const std::string& file) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    const std::string raw(text != nullptr ? text : "", length);
    LocalFree(text);
    std::string message;
    const auto digit = [&](std::size_t i) {
        return i < raw.size() && raw[i] >= '0' && raw[i] <= '9';
    };
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%' || !digit(i + 1) || raw[i + 1] == '0') {
            message += raw[i];
            continue;
        }
        std::size_t end = i + 1;
        while (digit(end))
            ++end;
        if (end == i + 2 && raw[i + 1] == '1') message += file;
        if (end < raw.size() && raw[end] == '!') {  // a format: %1!s!
            const std::size_t close = raw.find('!', end + 1);
            end = close == std::string::npos ? raw.size() : close + 1;
        }
        i = end - 1;
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message + " (error " + std::to_string(error) + ")";
}

}  // namespace

HINSTANCE__* loadPluginFile(const std::string& file) {
    // An absolute path with the altered search order: the loader looks for the plug-in's DLLs in
    // the plug-in's folder, as it does in the game folder under the real host.
    const std::filesystem::path path = std::filesystem::absolute(file).make_preferred();
    const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const std::string name = path.filename().string();
    if (module == nullptr) throw LoadError(systemMessage(GetLastError(), name));
    if (!redirectImport(module, "GetAsyncKeyState",
                        reinterpret_cast<const void*>(hostGetAsyncKeyState)) ||
        !redirectImport(module, "GetTickCount", reinterpret_cast<const void*>(hostGetTickCount))) {
        const DWORD error = GetLastError();
        FreeLibrary(module);
        throw LoadError("its imports cannot be redirected: " + systemMessage(error, name));
    }
    return module;
}

void freePluginFile(HINSTANCE__* module) {
    FreeLibrary(module);
}

}  // namespace emu

// The keys of the host game's keyboard that the emulated host names: every key the plug-in reads
// and the rest of the keypad, by the names the trace, scenarios and every tool give them. A key
// without a name here is written and read as its code, 0x01 to 0xFE.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace emu {

struct KeyName {
    std::int32_t vk;  // the Windows virtual-key code
    std::string_view name;
};

inline constexpr KeyName keyNames[] = {
    {0x08, "BACK"},    {0x23, "END"},     {0x60, "NUMPAD0"}, {0x61, "NUMPAD1"},
    {0x62, "NUMPAD2"}, {0x63, "NUMPAD3"}, {0x64, "NUMPAD4"}, {0x65, "NUMPAD5"},
    {0x66, "NUMPAD6"}, {0x67, "NUMPAD7"}, {0x68, "NUMPAD8"}, {0x69, "NUMPAD9"},
};

// The code of a key named in the table; a name it doesn't hold fails to compile.
consteval std::int32_t vkNamed(std::string_view name) {
    for (const KeyName& k : keyNames)
        if (k.name == name) return k.vk;
    throw "no key of that name";
}

inline constexpr std::int32_t vkBack = vkNamed("BACK");
inline constexpr std::int32_t vkEnd = vkNamed("END");
inline constexpr std::int32_t vkNumpad0 = vkNamed("NUMPAD0");
// NUMPAD0 to NUMPAD9
constexpr std::int32_t vkNumpad(int digit) {
    return vkNumpad0 + digit;
}

// The keys the plug-in reads, each once: what storms mash and fuzzers pick from.
inline constexpr std::int32_t pluginKeys[] = {
    vkEnd, vkBack, vkNumpad(0), vkNumpad(2), vkNumpad(4), vkNumpad(5), vkNumpad(6), vkNumpad(8),
};

// The key's name: END, BACK, NUMPAD0..NUMPAD9, else its code as 0x and two hex digits.
std::string keyName(std::int32_t vk);

// The key of a name or a code (0x01 to 0xFE, in hex); -1 when it is neither.
std::int32_t parseKey(std::string_view name);

}  // namespace emu

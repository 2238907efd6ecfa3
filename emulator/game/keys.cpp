/*
 * Turns key codes into names and back by scanning the shared name table, with hex codes for the
 * keys it lacks.
 */
#include "game/keys.h"

#include <charconv>

#include "base/hex.h"

namespace emu {

std::string keyName(std::int32_t vk) {
    for (const KeyName& k : keyNames)
        if (k.vk == vk) return std::string(k.name);
    return hexCode(static_cast<std::uint32_t>(vk), 2);
}

std::int32_t parseKey(std::string_view name) {
    for (const KeyName& k : keyNames)
        if (k.name == name) return k.vk;
    if (name.size() <= 2 || (name.substr(0, 2) != "0x" && name.substr(0, 2) != "0X")) return -1;
    std::uint32_t code = 0;
    const char* end = name.data() + name.size();
    const auto [at, error] = std::from_chars(name.data() + 2, end, code, 16);
    // The digits must run to the end: 0x23 gives 35, while 0x2G stops early and gives -1.
    if (error != std::errc() || at != end || code < 1 || code > 0xfe) return -1;
    return static_cast<std::int32_t>(code);
}

}  // namespace emu

// Hex digits by hand, the one way every layer writes them: the C runtimes' printf differ, and
// the emulated host's output must not.
#pragma once

#include <cstdint>
#include <string>

namespace emu {

// Writes the low `digits` hex digits of `value` at `out` and returns the end.
inline char* writeHex(char* out, std::uint64_t value, int digits, bool upper = true) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        *out++ = alphabet[(value >> shift) & 0xf];
    return out;
}

// 0x and the low `digits` hex digits of `value`, upper case: hashes and key codes.
inline std::string hexCode(std::uint64_t value, int digits) {
    char buffer[2 + 16] = {'0', 'x'};
    return std::string(buffer, writeHex(buffer + 2, value, digits > 16 ? 16 : digits));
}

}  // namespace emu

// The natives the emulated host game answers: hash, a name of the emulator's own, the argument
// signature by which calls are checked and traced, and a handler over the world.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace emu {

class Host;

// A call as the handler sees it: the pushed slots, decoded by position, and the result storage.
struct Call {
    const std::uint64_t* slots;
    std::size_t count;
    std::uint64_t* result;  // zeroed before the handler runs

    std::int32_t i(std::size_t n) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(slots[n]));
    }
    std::uint32_t u(std::size_t n) const { return static_cast<std::uint32_t>(slots[n]); }
    float f(std::size_t n) const { return std::bit_cast<float>(u(n)); }
    bool b(std::size_t n) const { return slots[n] != 0; }
    const char* s(std::size_t n) const { return reinterpret_cast<const char*>(slots[n]); }
    std::int32_t* out(std::size_t n) const { return reinterpret_cast<std::int32_t*>(slots[n]); }

    void returns(std::int32_t v) const { result[0] = static_cast<std::uint32_t>(v); }
    void returns(std::uint32_t v) const { result[0] = v; }
    void returns(float v) const { result[0] = std::bit_cast<std::uint32_t>(v); }
    void returns(float x, float y, float z) const {
        result[0] = std::bit_cast<std::uint32_t>(x);
        result[1] = std::bit_cast<std::uint32_t>(y);
        result[2] = std::bit_cast<std::uint32_t>(z);
    }
};

using Handler = void (*)(Host& host, const Call& call);

// Argument kinds, one letter a slot: i int32, u uint32 (hashes), f float, b bool (0 or 1),
// s text, o address of an int32 the native may write. Result kinds: n not used (traced as null),
// i, u, f, v (three floats in slots 0, 8 and 16).
struct NativeInfo {
    std::uint64_t hash;
    const char* name;
    const char* args;
    char result;
    Handler handler;
};

// The native of `hash`, or null when the host game doesn't know it.
const NativeInfo* findNative(std::uint64_t hash);

}  // namespace emu

// The natives the emulated host game answers: hash, a name of the emulator's own, the argument
// signature by which calls are checked and traced, what the native does to the game, and a
// handler over the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace emu {

struct Game;

// Reads a 32-bit value's bits as a float or back, on every platform the same way.
inline float floatOfBits(std::uint32_t bits) {
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
inline std::uint32_t bitsOfFloat(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A call as the handler sees it: the pushed slots, decoded by position, and the result storage.
struct Call {
    const std::uint64_t* slots;
    std::size_t count;
    std::uint64_t* result;  // zeroed before the handler runs

    std::int32_t i(std::size_t n) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(slots[n]));
    }
    std::uint32_t u(std::size_t n) const { return static_cast<std::uint32_t>(slots[n]); }
    float f(std::size_t n) const { return floatOfBits(u(n)); }
    bool b(std::size_t n) const { return slots[n] != 0; }
    const char* s(std::size_t n) const {
        return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slots[n]));
    }
    std::int32_t* out(std::size_t n) const {
        return reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(slots[n]));
    }

    void returns(std::int32_t v) const { result[0] = static_cast<std::uint32_t>(v); }
    void returns(std::uint32_t v) const { result[0] = v; }
    void returns(float v) const { result[0] = bitsOfFloat(v); }
    void returns(float x, float y, float z) const {
        result[0] = bitsOfFloat(x);
        result[1] = bitsOfFloat(y);
        result[2] = bitsOfFloat(z);
    }
};

using Handler = void (*)(Game& game, const Call& call);

// What a native does to the game: draws on the screen, plays a sound, acts on the world or the
// player, or only asks about them. Drawing natives are made again every frame, and the screen
// shows what they did.
enum class Role : std::uint8_t { draws, sounds, acts, asks };

// Argument kinds, one letter a slot: i int32, u uint32 (hashes), f float, b bool (0 or 1),
// s text, o address of an int32 the native may write. Result kinds: n not used (traced as null),
// i, u, f, v (three floats in slots 0, 8 and 16).
struct NativeInfo {
    constexpr NativeInfo(std::uint64_t h, const char* n, const char* a, char r, Role o, Handler f)
        : hash(h),
          name(n),
          args(a),
          result(r),
          role(o),
          handler(f),
          nameLength(static_cast<std::uint8_t>(std::string_view(n).size())),
          argCount(static_cast<std::uint8_t>(std::string_view(a).size())) {}

    std::uint64_t hash;
    const char* name;
    const char* args;
    char result;
    Role role;
    Handler handler;
    std::uint8_t nameLength;  // of name, and args below: both are read on every call
    std::uint8_t argCount;
};

inline constexpr std::string_view argKinds = "iufbso";
inline constexpr std::string_view resultKinds = "niufv";

// The native of `hash`, or null when the host game doesn't know it.
const NativeInfo* findNative(std::uint64_t hash);
// The native the emulator names `name`, or null.
const NativeInfo* findNative(std::string_view name);

}  // namespace emu

// Pieces of JSON for the trace and the world, written the same way by every build: integers by
// std::to_chars, floats by floatToChars, hex digits by hand, never by the C runtime. The write
// functions write at `out` and return the end; the caller makes room for what they may write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace emu::json {

// The most a number of any kind takes.
inline constexpr std::size_t numberBound = 32;
// The most a string takes, quoted and escaped.
constexpr std::size_t stringBound(std::string_view s) {
    return 2 + 6 * s.size();
}

char* writeInt(char* out, long long v);
char* writeUnsigned(char* out, unsigned long long v);
// Shortest round-trip form; JSON has no non-finite numbers, so those become strings.
char* writeFloat(char* out, float v);
// Quoted, with quotes, backslashes and everything outside printable ASCII escaped.
char* writeString(char* out, std::string_view s);
// Text as it is, unquoted.
inline char* writeRaw(char* out, std::string_view s) {
    std::memcpy(out, s.data(), s.size());
    return out + s.size();
}

// The same, appended to a string.
void appendInt(std::string& out, long long v);
void appendUnsigned(std::string& out, unsigned long long v);
void appendFloat(std::string& out, float v);
void appendString(std::string& out, std::string_view s);
inline void appendBool(std::string& out, bool v) {
    out += v ? "true" : "false";
}
// A 32-bit hash as a quoted 0x string of eight hex digits.
void appendHash(std::string& out, std::uint32_t v);

// A JSON array of `range`, each entry written by `append`; with `lines`, each on a line of its
// own.
template <typename Range, typename Append>
void appendList(std::string& out, const Range& range, Append append, bool lines = true) {
    out += '[';
    bool first = true;
    for (const auto& entry : range) {
        if (!first) out += ',';
        if (lines) out += '\n';
        first = false;
        append(entry);
    }
    out += ']';
}

}  // namespace emu::json

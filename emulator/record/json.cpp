/*
 * Writes JSON values in two layers: the write functions put characters at a pointer and return the
 * end, and the append functions lend them room at the tail of a string, then cut off what wasn't
 * used.
 */
#include "record/json.h"

#include <charconv>
#include <cmath>

#include "base/float_text.h"
#include "base/hex.h"

namespace emu::json {

char* writeInt(char* out, long long v) {
    return std::to_chars(out, out + numberBound, v).ptr;
}

char* writeUnsigned(char* out, unsigned long long v) {
    return std::to_chars(out, out + numberBound, v).ptr;
}

char* writeFloat(char* out, float v) {
    if (std::isnan(v)) return writeRaw(out, "\"nan\"");
    if (std::isinf(v)) return writeRaw(out, v > 0 ? "\"inf\"" : "\"-inf\"");
    return floatToChars(out, out + numberBound, v).ptr;
}

char* writeString(char* out, std::string_view s) {
    *out++ = '"';
    for (const char c : s) {
        // Each byte is escaped on its own, so a two-byte UTF-8 character becomes two escapes of
        // six characters each, the worst case stringBound() allows for.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *out++ = '\\';
            *out++ = c;
        } else if (u < 0x20 || u >= 0x7f) {
            out = writeRaw(out, "\\u");
            out = writeHex(out, u, 4, false);
        } else {
            *out++ = c;
        }
    }
    *out++ = '"';
    return out;
}

namespace {
// Appends what `write` writes, given room for `bound` characters.
template <typename Write>
void append(std::string& out, std::size_t bound, Write write) {
    // With 10 characters and a bound of 32 the string grows to 42, and a number of 3 digits cuts
    // it to 13. Growing may move the buffer, so appended text must not be a view of `out` itself.
    const std::size_t size = out.size();
    out.resize(size + bound);
    out.resize(static_cast<std::size_t>(write(out.data() + size) - out.data()));
}
}  // namespace

void appendInt(std::string& out, long long v) {
    append(out, numberBound, [v](char* p) { return writeInt(p, v); });
}
void appendUnsigned(std::string& out, unsigned long long v) {
    append(out, numberBound, [v](char* p) { return writeUnsigned(p, v); });
}
void appendFloat(std::string& out, float v) {
    append(out, numberBound, [v](char* p) { return writeFloat(p, v); });
}
void appendString(std::string& out, std::string_view s) {
    append(out, stringBound(s), [s](char* p) { return writeString(p, s); });
}
void appendHash(std::string& out, std::uint32_t v) {
    // 12 is two quotes, the 0x and eight digits.
    append(out, 12, [v](char* p) {
        p = writeRaw(p, "\"0x");
        p = writeHex(p, v, 8);
        *p++ = '"';
        return p;
    });
}

}  // namespace emu::json

/*
 * Appends JSON values to the caller's string, leaving commas and keys to the caller; strings and
 * hashes share one hex writer.
 */
#include "json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace emu::json {

void appendInt(std::string& out, long long v) {
    // The longest value takes 20 characters; to_chars writes no terminator, so its end pointer
    // bounds the append.
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

void appendUnsigned(std::string& out, unsigned long long v) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

void appendFloat(std::string& out, float v) {
    if (std::isnan(v)) {
        out += "\"nan\"";
    } else if (std::isinf(v)) {
        out += v > 0 ? "\"inf\"" : "\"-inf\"";
    } else {
        char buffer[32];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    }
}

void appendString(std::string& out, const std::string& s) {
    out += '"';
    for (const char c : s) {
        // Where char is signed, bytes from 0x80 up would otherwise compare as negative.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7f) {
            out += "\\u";
            appendHex(out, u, 4, false);
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendHex(std::string& out, std::uint64_t v, int digits, bool upper) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Highest digit first, zero-padded: 0x1f with 4 digits shifts by 12, 8, 4, 0 and gives 001f.
    // Bits above `digits` are dropped; `digits` must not exceed 16.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += alphabet[(v >> shift) & 0xf];
}

void appendHash(std::string& out, std::uint32_t v) {
    out += "\"0x";
    appendHex(out, v, 8);
    out += '"';
}

}  // namespace emu::json

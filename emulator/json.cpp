#include "json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace emu::json {

void appendInt(std::string& out, long long v) {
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
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendHash(std::string& out, std::uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\"0x%08X\"", static_cast<unsigned>(v));
    out += buffer;
}

}  // namespace emu::json

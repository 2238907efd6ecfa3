// The trace as JSON Lines: one object an event, keys in a fixed order, numbers formatted by
// std::to_chars or by hand, never by the C runtime, so that every build writes the same bytes.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "host.h"

namespace emu {

namespace {

void appendInt(std::string& out, long long v) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

void appendUnsigned(std::string& out, unsigned long long v) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// Shortest round-trip form; JSON has no non-finite numbers, so those become strings.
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

// Hex digits by hand: the C runtimes' printf differ, and the trace must not.
void appendHex(std::string& out, std::uint64_t v, int digits, const char* alphabet) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += alphabet[(v >> shift) & 0xf];
}

constexpr const char* upperHex = "0123456789ABCDEF";

void appendString(std::string& out, const std::string& s) {
    out += '"';
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7f) {
            out += "\\u";
            appendHex(out, u, 4, "0123456789abcdef");
        } else {
            out += c;
        }
    }
    out += '"';
}

std::int32_t low32(std::uint64_t slot) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot));
}

float lowFloat(std::uint64_t slot) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(slot));
}

void appendArg(std::string& out, char kind, const Arg& arg) {
    switch (kind) {
        case 'i':
            appendInt(out, low32(arg.slot));
            break;
        case 'u':
            appendUnsigned(out, static_cast<std::uint32_t>(arg.slot));
            break;
        case 'f':
            appendFloat(out, lowFloat(arg.slot));
            break;
        case 's':
            appendString(out, arg.text);
            break;
        case 'o':
            out += "{\"out\":";
            appendInt(out, arg.outBefore);
            out += ",\"after\":";
            appendInt(out, arg.outAfter);
            out += '}';
            break;
        default:
            appendUnsigned(out, arg.slot);
            break;
    }
}

void appendResult(std::string& out, char kind, const std::array<std::uint64_t, 3>& r) {
    switch (kind) {
        case 'i':
            appendInt(out, low32(r[0]));
            break;
        case 'u':
            appendUnsigned(out, static_cast<std::uint32_t>(r[0]));
            break;
        case 'f':
            appendFloat(out, lowFloat(r[0]));
            break;
        case 'v':
            out += '[';
            appendFloat(out, lowFloat(r[0]));
            out += ',';
            appendFloat(out, lowFloat(r[1]));
            out += ',';
            appendFloat(out, lowFloat(r[2]));
            out += ']';
            break;
        default:
            out += "null";
            break;
    }
}

void appendHead(std::string& out, const char* ev, const Event& e, bool withTick) {
    out += "{\"ev\":\"";
    out += ev;
    out += "\",\"frame\":";
    appendUnsigned(out, e.frame);
    if (withTick) {
        out += ",\"tick\":";
        appendUnsigned(out, e.tick);
    }
}

}  // namespace

float Event::argFloat(std::size_t n) const {
    return lowFloat(args.at(n).slot);
}

std::string keyName(std::int32_t vk) {
    if (vk == 0x23) return "END";
    if (vk == 0x08) return "BACK";
    if (vk >= 0x60 && vk <= 0x69) return "NUMPAD" + std::to_string(vk - 0x60);
    return hexCode(static_cast<std::uint32_t>(vk), 2);
}

std::string hexCode(std::uint64_t value, int digits) {
    std::string out = "0x";
    appendHex(out, value, digits, upperHex);
    return out;
}

std::string toJson(const Event& e) {
    std::string out;
    switch (e.kind) {
        case EventKind::frame:
            appendHead(out, "frame", e, true);
            break;
        case EventKind::tick:
            appendHead(out, "tick", e, true);
            break;
        case EventKind::key:
            appendHead(out, "key", e, false);
            out += ",\"vk\":\"" + keyName(e.vk) + "\",\"down\":";
            out += e.down ? "true" : "false";
            break;
        case EventKind::wait:
            appendHead(out, "wait", e, false);
            out += ",\"ms\":";
            appendUnsigned(out, e.ms);
            break;
        case EventKind::fault:
            appendHead(out, "fault", e, true);
            out += ",\"what\":";
            appendString(out, e.what);
            break;
        case EventKind::native: {
            appendHead(out, "native", e, true);
            out += ",\"hash\":\"";
            out += hexCode(e.hash, 16);
            out += "\",\"name\":\"";
            out += e.name();
            out += "\",\"args\":[";
            for (std::size_t n = 0; n < e.args.size(); ++n) {
                if (n > 0) out += ',';
                const bool known = e.native != nullptr && n < std::strlen(e.native->args);
                appendArg(out, known ? e.native->args[n] : '?', e.args[n]);
            }
            out += "],\"result\":";
            appendResult(out, e.native != nullptr ? e.native->result : 'n', e.result);
            break;
        }
    }
    out += '}';
    return out;
}

}  // namespace emu

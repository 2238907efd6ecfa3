// The trace as JSON Lines: one object an event, keys in a fixed order, numbers formatted by
// std::to_chars or by hand, never by the C runtime, so that every build writes the same bytes.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "host.h"
#include "json.h"

namespace emu {

namespace {

using json::appendFloat;
using json::appendInt;
using json::appendString;
using json::appendUnsigned;

// Only the low half of the 64-bit slot counts, whatever the upper half holds: 0xFFFFFFFF reads as
// -1.
std::int32_t low32(std::uint64_t slot) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot));
}

// The low half holds the float's bits, not a number to convert: 0x3F800000 reads as 1.0.
float lowFloat(std::uint64_t slot) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(slot));
}

// The trace writes the JSON form; the interactive host's list of calls the form for people, with
// hashes in hex and an out-argument as before→after.
enum class Form : std::uint8_t { json, people };

// `kind` is a letter of the native's signature and decides which part of `arg` is read: `text` for
// 's', the before and after values for 'o', the slot for the rest. A letter not listed writes the
// whole 64-bit slot unsigned, so no bits are lost when the type isn't known.
void appendArg(std::string& out, char kind, const Arg& arg, Form form = Form::json) {
    switch (kind) {
        case 'i':
            appendInt(out, low32(arg.slot));
            break;
        case 'u':
            if (form == Form::people) {
                // Room for "0x", eight digits and the NUL, 11 bytes in all.
                char hex[12];
                std::snprintf(hex, sizeof hex, "0x%08X", static_cast<std::uint32_t>(arg.slot));
                out += hex;
            } else {
                appendUnsigned(out, static_cast<std::uint32_t>(arg.slot));
            }
            break;
        case 'f':
            appendFloat(out, lowFloat(arg.slot));
            break;
        case 'b':
            // anything but 0 or 1 is a fault of the caller, and shown as it came
            if (arg.slot <= 1)
                out += arg.slot == 1 ? "true" : "false";
            else
                appendUnsigned(out, arg.slot);
            break;
        case 's':
            appendString(out, arg.text);
            break;
        case 'o':
            // An out-argument that went from 0 to 258 reads {"out":0,"after":258} in JSON and
            // &0->258 for people.
            out += form == Form::people ? "&" : "{\"out\":";
            appendInt(out, arg.outBefore);
            out += form == Form::people ? "->" : ",\"after\":";
            appendInt(out, arg.outAfter);
            if (form == Form::json) out += '}';
            break;
        default:
            appendUnsigned(out, arg.slot);
            break;
    }
}

// A native call's arguments, by the kinds its signature gives them; '?' past its end.
void appendArgs(std::string& out, const Event& e, Form form) {
    for (std::size_t n = 0; n < e.args.size(); ++n) {
        if (n > 0) out += form == Form::people ? ", " : ",";
        // A native without a known signature has '?' for all its arguments. The length test also
        // keeps the index inside the signature when a call passes more arguments than it names.
        const bool known = e.native != nullptr && n < std::strlen(e.native->args);
        appendArg(out, known ? e.native->args[n] : '?', e.args[n], form);
    }
}

// Only 'v' uses all three slots, one float in the low half of each; the other kinds read the first
// slot or none. A kind not listed, 'n' among them, writes null, so the JSON still has a value
// after its key.
void appendResult(std::string& out, char kind, const std::array<std::uint64_t, 3>& r,
                  Form form = Form::json) {
    switch (kind) {
        case 'i':
            appendInt(out, low32(r[0]));
            break;
        case 'u':
            // Goes through appendArg so that an unsigned result looks the same as an unsigned
            // argument in either form.
            appendArg(out, 'u', Arg{r[0], {}, 0, 0}, form);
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

// Opens the object and leaves it open: toJson adds the event's own keys, each with its leading
// comma, and the closing brace. `ev` is written unescaped, so it must be a plain literal.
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

// The names are those parseKey reads, so the two must change together: 0x65 is NUMPAD5 in both.
std::string keyName(std::int32_t vk) {
    if (vk == 0x23) return "END";
    if (vk == 0x08) return "BACK";
    if (vk >= 0x60 && vk <= 0x69) return "NUMPAD" + std::to_string(vk - 0x60);
    return hexCode(static_cast<std::uint32_t>(vk), 2);
}

std::string hexCode(std::uint64_t value, int digits) {
    std::string out = "0x";
    json::appendHex(out, value, digits);
    return out;
}

// Reads like NAME(258, &0->1) = 7. The " = " part is left out when the result kind is 'n' or the
// native is unknown, where the JSON form writes null instead.
std::string callText(const Event& e) {
    std::string out = e.name();
    out += '(';
    appendArgs(out, e, Form::people);
    out += ')';
    if (e.native != nullptr && e.native->result != 'n') {
        out += " = ";
        appendResult(out, e.native->result, e.result, Form::people);
    }
    return out;
}

// Returns one object with no newline after it. Key and wait events carry no tick, only their
// frame.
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
            // Written as a string because a 64-bit hash can exceed 2^53, past which JSON readers
            // that hold numbers as doubles lose digits.
            out += hexCode(e.hash, 16);
            out += "\",\"name\":\"";
            out += e.name();
            out += "\",\"args\":[";
            appendArgs(out, e, Form::json);
            out += "],\"result\":";
            // An unknown native is treated as kind 'n', so "result" is present in every native
            // event.
            appendResult(out, e.native != nullptr ? e.native->result : 'n', e.result);
            break;
        }
    }
    out += '}';
    return out;
}

}  // namespace emu

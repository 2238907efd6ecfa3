// The trace's JSON and a call's text for people are written by the same functions, each value
// straight into a buffer by the json writers: no object or string is made for an event.
#include "record/trace.h"

#include <cstring>

#include "base/hex.h"
#include "game/keys.h"
#include "record/json.h"

namespace emu {

namespace {

using json::writeFloat;
using json::writeInt;
using json::writeRaw;
using json::writeString;
using json::writeUnsigned;

// The trace writes the JSON form; the interactive host's list of calls the form for people, with
// hashes in hex and an out-argument as before->after.
enum class Form : std::uint8_t { json, people };

std::int32_t low32(std::uint64_t slot) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot));
}

float lowFloat(std::uint64_t slot) {
    return floatOfBits(static_cast<std::uint32_t>(slot));
}

char* writeHash32(char* p, std::uint64_t v) {
    p = writeRaw(p, "0x");
    return writeHex(p, static_cast<std::uint32_t>(v), 8);
}

// The most one argument takes, but for its text.
constexpr std::size_t argBound = 48;

char* writeArg(char* p, const NativeCall& c, std::size_t n, Form form) {
    const std::uint64_t slot = c.slots[n];
    switch (c.kind(n)) {
        case 'i':
            return writeInt(p, low32(slot));
        case 'u':
            return form == Form::people ? writeHash32(p, slot)
                                        : writeUnsigned(p, static_cast<std::uint32_t>(slot));
        case 'f':
            return writeFloat(p, lowFloat(slot));
        case 'b':
            // anything but 0 or 1 is a fault of the caller, and shown as it came
            if (slot <= 1) return writeRaw(p, slot == 1 ? "true" : "false");
            return writeUnsigned(p, slot);
        case 's':
            return writeString(p, c.texts[n]);
        case 'o':
            p = writeRaw(p, form == Form::people ? "&" : "{\"out\":");
            p = writeInt(p, c.outBefore[n]);
            p = writeRaw(p, form == Form::people ? "->" : ",\"after\":");
            p = writeInt(p, c.outAfter[n]);
            if (form == Form::json) *p++ = '}';
            return p;
        default:
            return writeUnsigned(p, slot);
    }
}

char* writeArgs(char* p, const NativeCall& c, Form form) {
    for (std::size_t n = 0; n < c.count; ++n) {
        if (n > 0) p = writeRaw(p, form == Form::people ? ", " : ",");
        p = writeArg(p, c, n, form);
    }
    return p;
}

char* writeResult(char* p, const NativeCall& c, Form form) {
    const auto& r = c.result;
    switch (c.native != nullptr ? c.native->result : 'n') {
        case 'i':
            return writeInt(p, low32(r[0]));
        case 'u':
            return form == Form::people ? writeHash32(p, r[0])
                                        : writeUnsigned(p, static_cast<std::uint32_t>(r[0]));
        case 'f':
            return writeFloat(p, lowFloat(r[0]));
        case 'v':
            *p++ = '[';
            p = writeFloat(p, lowFloat(r[0]));
            *p++ = ',';
            p = writeFloat(p, lowFloat(r[1]));
            *p++ = ',';
            p = writeFloat(p, lowFloat(r[2]));
            *p++ = ']';
            return p;
        default:
            return writeRaw(p, "null");
    }
}

std::size_t callBound(const NativeCall& c) {
    std::size_t bound = 128 + std::strlen(c.name()) + 4 * json::numberBound;
    for (std::size_t n = 0; n < c.count; ++n)
        bound += argBound + json::stringBound(c.texts[n]);
    return bound;
}

char* writeHead(char* p, std::string_view ev, const EventView& e, bool withTick) {
    p = writeRaw(p, "{\"ev\":\"");
    p = writeRaw(p, ev);
    p = writeRaw(p, "\",\"frame\":");
    p = writeUnsigned(p, e.frame);
    if (withTick) {
        p = writeRaw(p, ",\"tick\":");
        p = writeUnsigned(p, e.tick);
    }
    return p;
}

char* writeKeyName(char* p, std::int32_t vk) {
    for (const KeyName& k : keyNames)
        if (k.vk == vk) return writeRaw(p, k.name);
    p = writeRaw(p, "0x");
    return writeHex(p, static_cast<std::uint32_t>(vk), 2);
}

std::size_t eventBound(const EventView& e) {
    switch (e.kind) {
        case EventKind::native:
            return callBound(*e.call);
        case EventKind::fault:
            return 128 + json::stringBound(e.what);
        default:
            return 128;
    }
}

// One event and its newline.
char* writeEvent(char* p, const EventView& e) {
    switch (e.kind) {
        case EventKind::frame:
            p = writeHead(p, "frame", e, true);
            break;
        case EventKind::tick:
            p = writeHead(p, "tick", e, true);
            break;
        case EventKind::key:
            p = writeHead(p, "key", e, false);
            p = writeRaw(p, ",\"vk\":\"");
            p = writeKeyName(p, e.vk);
            p = writeRaw(p, e.down ? "\",\"down\":true" : "\",\"down\":false");
            break;
        case EventKind::wait:
            p = writeHead(p, "wait", e, false);
            p = writeRaw(p, ",\"ms\":");
            p = writeUnsigned(p, e.ms);
            break;
        case EventKind::fault:
            p = writeHead(p, "fault", e, true);
            p = writeRaw(p, ",\"what\":");
            p = writeString(p, e.what);
            break;
        case EventKind::native: {
            const NativeCall& c = *e.call;
            p = writeHead(p, "native", e, true);
            p = writeRaw(p, ",\"hash\":\"0x");
            p = writeHex(p, c.hash, 16);
            p = writeRaw(p, "\",\"name\":\"");
            p = writeRaw(p, c.name());
            p = writeRaw(p, "\",\"args\":[");
            p = writeArgs(p, c, Form::json);
            p = writeRaw(p, "],\"result\":");
            p = writeResult(p, c, Form::json);
            break;
        }
    }
    *p++ = '}';
    *p++ = '\n';
    return p;
}

}  // namespace

std::string toJson(const EventView& event) {
    std::string out(eventBound(event), '\0');
    out.resize(static_cast<std::size_t>(writeEvent(out.data(), event) - out.data()) - 1);
    return out;
}

std::string toJson(const Event& event) {
    NativeCall call;
    return toJson(event.view(call));
}

std::string callText(const NativeCall& call) {
    std::string out(callBound(call), '\0');
    char* p = writeRaw(out.data(), call.name());
    *p++ = '(';
    p = writeArgs(p, call, Form::people);
    *p++ = ')';
    if (call.native != nullptr && call.native->result != 'n') {
        p = writeRaw(p, " = ");
        p = writeResult(p, call, Form::people);
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

// ---- the writer

TraceWriter::TraceWriter(ByteOutput& out)
    : out_(out), buffer_(std::make_unique<char[]>(1 << 18)), capacity_(1 << 18) {}

TraceWriter::~TraceWriter() = default;

void TraceWriter::record(const EventView& event) {
    char* p = room(eventBound(event));
    used_ = static_cast<std::size_t>(writeEvent(p, event) - buffer_.get());
}

void TraceWriter::flush() {
    if (used_ > 0) out_.write(buffer_.get(), used_);
    used_ = 0;
}

char* TraceWriter::room(std::size_t bound) {
    if (capacity_ - used_ < bound) {
        flush();
        if (capacity_ < bound) {
            buffer_ = std::make_unique<char[]>(bound);
            capacity_ = bound;
        }
    }
    return buffer_.get() + used_;
}

}  // namespace emu

// The trace's JSON and a call's text for people are written by the same functions, each value
// straight into a buffer by the json writers: no object or string is made for an event.
#include "record/trace.h"

#include <algorithm>
#include <bitset>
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

using Memo = TraceWriter::Memo;

// A float as writeFloat writes it, from the memo when there is one and it was written lately.
char* writeMemoFloat(char* p, float v, Memo* m) {
    if (m == nullptr) return writeFloat(p, v);
    const std::uint32_t bits = bitsOfFloat(v);
    Memo::Float& f = m->floats[(bits * 2654435761u) >> 24];
    if (f.length == 0 || f.bits != bits) {
        f.bits = bits;
        f.length = static_cast<std::uint8_t>(writeFloat(f.text, v) - f.text);
    }
    return writeRaw(p, std::string_view(f.text, f.length));
}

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

char* writeArg(char* p, const NativeCall& c, std::size_t n, Form form, Memo* m) {
    const std::uint64_t slot = c.slots[n];
    switch (c.kind(n)) {
        case 'i':
            return writeInt(p, low32(slot));
        case 'u':
            return form == Form::people ? writeHash32(p, slot)
                                        : writeUnsigned(p, static_cast<std::uint32_t>(slot));
        case 'f':
            return writeMemoFloat(p, lowFloat(slot), m);
        case 'b':
            // anything but 0 or 1 is a fault of the caller, and shown as it came
            if (slot <= 1) return slot == 1 ? writeRaw(p, "true") : writeRaw(p, "false");
            return writeUnsigned(p, slot);
        case 's':
            return writeString(p, c.texts[n]);
        case 'o':
            p = form == Form::people ? writeRaw(p, "&") : writeRaw(p, "{\"out\":");
            p = writeInt(p, c.outBefore[n]);
            p = form == Form::people ? writeRaw(p, "->") : writeRaw(p, ",\"after\":");
            p = writeInt(p, c.outAfter[n]);
            if (form == Form::json) *p++ = '}';
            return p;
        default:
            return writeUnsigned(p, slot);
    }
}

// Every byte writeArg and writeResult may write for a people's argument or result of `kind`.
void addKindBytes(std::bitset<256>& bytes, char kind) {
    const auto add = [&](std::string_view s) {
        for (const char c : s)
            bytes.set(static_cast<unsigned char>(c));
    };
    constexpr std::string_view digits = "0123456789";
    constexpr std::string_view floats = "-+.e\"naif";  // and "nan", "inf" and "-inf", quoted
    add(digits);
    switch (kind) {
        case 'i':
            return add("-");
        case 'u':
            return add("x0123456789ABCDEF");
        case 'f':
            return add(floats);
        case 'v':
            add("[,]");
            return add(floats);
        case 'b':
            return add("truefalse");
        case 's':
            for (unsigned c = 0x20; c < 0x7f; ++c)  // writeString escapes the rest
                bytes.set(c);
            return;
        case 'o':
            return add("&->");
        default:
            return;
    }
}

char* writeArgs(char* p, const NativeCall& c, Form form, Memo* m) {
    for (std::size_t n = 0; n < c.count; ++n) {
        if (n > 0) p = form == Form::people ? writeRaw(p, ", ") : writeRaw(p, ",");
        p = writeArg(p, c, n, form, m);
    }
    return p;
}

char* writeResult(char* p, const NativeCall& c, Form form, Memo* m) {
    const auto& r = c.result;
    switch (c.native != nullptr ? c.native->result : 'n') {
        case 'i':
            return writeInt(p, low32(r[0]));
        case 'u':
            return form == Form::people ? writeHash32(p, r[0])
                                        : writeUnsigned(p, static_cast<std::uint32_t>(r[0]));
        case 'f':
            return writeMemoFloat(p, lowFloat(r[0]), m);
        case 'v':
            *p++ = '[';
            p = writeMemoFloat(p, lowFloat(r[0]), m);
            *p++ = ',';
            p = writeMemoFloat(p, lowFloat(r[1]), m);
            *p++ = ',';
            p = writeMemoFloat(p, lowFloat(r[2]), m);
            *p++ = ']';
            return p;
        default:
            return writeRaw(p, "null");
    }
}

std::size_t callBound(const NativeCall& c) {
    // a name is at most 255 characters; a text's every byte may take six escaped
    return 128 + 255 + 4 * json::numberBound + c.count * (argBound + 2) + 6 * c.textBytes;
}

// Whether an event of each kind carries its tick.
constexpr bool withTick[] = {true, true, false, true, false, true};
static_assert(std::size(withTick) == std::size(eventKindNames));

// {"ev":"KIND","frame":F, then ,"tick":T for the kinds that carry it. The heads of every kind are
// written once a frame and tick, and copied from the memo.
char* writeHead(char* p, const EventView& e, Memo& s) {
    if (!s.headsKnown || s.frame != e.frame || s.tick != e.tick) {
        s.frame = e.frame;
        s.tick = e.tick;
        s.headsKnown = true;
        for (std::size_t k = 0; k < s.heads.size(); ++k) {
            char* t = writeRaw(s.heads[k].text, "{\"ev\":\"");
            t = writeRaw(t, eventKindNames[k]);
            t = writeRaw(t, "\",\"frame\":");
            t = writeUnsigned(t, e.frame);
            if (withTick[k]) {
                t = writeRaw(t, ",\"tick\":");
                t = writeUnsigned(t, e.tick);
            }
            s.heads[k].length = static_cast<std::uint8_t>(t - s.heads[k].text);
        }
    }
    const Memo::Head& head = s.heads[static_cast<std::size_t>(e.kind)];
    return writeRaw(p, std::string_view(head.text, head.length));
}

std::string_view nameOf(const NativeCall& c) {
    return c.native != nullptr ? std::string_view(c.native->name, c.native->nameLength)
                               : std::string_view("unknown");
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
char* writeEvent(char* p, const EventView& e, Memo& s) {
    p = writeHead(p, e, s);
    switch (e.kind) {
        case EventKind::frame:
        case EventKind::tick:
            break;
        case EventKind::key:
            p = writeRaw(p, ",\"vk\":\"");
            p = writeKeyName(p, e.vk);
            p = e.down ? writeRaw(p, "\",\"down\":true") : writeRaw(p, "\",\"down\":false");
            break;
        case EventKind::wait:
            p = writeRaw(p, ",\"ms\":");
            p = writeUnsigned(p, e.ms);
            break;
        case EventKind::fault:
            p = writeRaw(p, ",\"what\":");
            p = writeString(p, e.what);
            break;
        case EventKind::native: {
            const NativeCall& c = *e.call;
            Memo::Native& n = s.natives[c.hash % s.natives.size()];
            if (n.length == 0 || n.hash != c.hash) {
                char* t = writeRaw(n.text, ",\"hash\":\"0x");
                t = writeHex(t, c.hash, 16);
                t = writeRaw(t, "\",\"name\":\"");
                t = writeRaw(t, nameOf(c));
                t = writeRaw(t, "\",\"args\":[");
                n.hash = c.hash;
                n.length = static_cast<std::uint16_t>(t - n.text);
            }
            p = writeRaw(p, std::string_view(n.text, n.length));
            p = writeArgs(p, c, Form::json, &s);
            p = writeRaw(p, "],\"result\":");
            p = writeResult(p, c, Form::json, &s);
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
    // a memo is ninety kilobytes to clear, more than most events take to word; each thread keeps
    // one, whose every entry is keyed by all it holds
    thread_local Memo memo;
    out.resize(static_cast<std::size_t>(writeEvent(out.data(), event, memo) - out.data()) - 1);
    return out;
}

std::string toJson(const Event& event) {
    NativeCall call;
    return toJson(event.view(call));
}

std::string callText(const NativeCall& call) {
    // no memo: a call is worded once, and a memo is ninety kilobytes to clear
    std::string out(callBound(call), '\0');
    char* p = writeRaw(out.data(), nameOf(call));
    *p++ = '(';
    p = writeArgs(p, call, Form::people, nullptr);
    *p++ = ')';
    if (call.native != nullptr && call.native->result != 'n') {
        p = writeRaw(p, " = ");
        p = writeResult(p, call, Form::people, nullptr);
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

std::bitset<256> callTextBytes(const NativeInfo* native) {
    std::bitset<256> bytes;
    const auto add = [&](std::string_view s) {
        for (const char c : s)
            bytes.set(static_cast<unsigned char>(c));
    };
    add(native != nullptr ? std::string_view(native->name, native->nameLength) : "unknown");
    add("(, )");
    addKindBytes(bytes, '?');  // a slot past the signature
    if (native != nullptr) {
        for (const char kind : std::string_view(native->args, native->argCount))
            addKindBytes(bytes, kind);
        if (native->result != 'n') {
            add(" = ");
            addKindBytes(bytes, native->result);
        }
    }
    return bytes;
}

// ---- the writer

TraceWriter::TraceWriter(ByteOutput& out)
    : out_(out),
      buffer_(std::make_unique<char[]>(1 << 18)),
      capacity_(1 << 18),
      memo_(std::make_unique<Memo>()) {}

TraceWriter::~TraceWriter() = default;

void TraceWriter::record(const EventView& event) {
    char* p = room(eventBound(event));
    used_ = static_cast<std::size_t>(writeEvent(p, event, *memo_) - buffer_.get());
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

// ---- reading

std::size_t TextSource::read(char* data, std::size_t size) {
    const std::size_t n = std::min(size, text_.size() - at_);
    std::memcpy(data, text_.data() + at_, n);
    at_ += n;
    return n;
}

}  // namespace emu

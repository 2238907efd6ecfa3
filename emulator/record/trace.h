// The trace as JSON Lines: one object an event, keys in a fixed order, so that the same run
// gives the same bytes on every build. And a native call as people read it.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "host/event_log.h"
#include "host/events.h"

namespace emu {

// One JSON object, keys in a fixed order, no newline.
std::string toJson(const EventView& event);
std::string toJson(const Event& event);

// A native call as people read it: name(arguments), then " = result" for a native that answers.
// Hashes are in hex, an out-argument is its value before and after the call: &256->0.
std::string callText(const NativeCall& call);
// Every byte callText may write for a call of `native`, null for one the host game doesn't know:
// a text with a byte outside them is in none of its calls, which a search tells without wording
// any.
std::bitset<256> callTextBytes(const NativeInfo* native);

// Where a trace writer puts its bytes. A failed write is the output's to remember and report.
class ByteOutput {
  public:
    virtual void write(const char* data, std::size_t size) = 0;

  protected:
    ~ByteOutput() = default;
};

// Bytes read in order. read() gives up to `size` bytes, 0 only at the end; it throws when the
// bytes can't be had.
class ByteSource {
  public:
    virtual std::size_t read(char* data, std::size_t size) = 0;

  protected:
    ~ByteSource() = default;
};

// A text in memory.
class TextSource final : public ByteSource {
  public:
    explicit TextSource(std::string text) : text_(std::move(text)) {}
    std::size_t read(char* data, std::size_t size) override;

  private:
    std::string text_;
    std::size_t at_ = 0;
};

// An event sink that writes each event as a line of JSON, straight into a buffer that goes to
// `out` whenever it fills, and at flush.
class TraceWriter final : public EventSink {
  public:
    explicit TraceWriter(ByteOutput& out);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void record(const EventView& event) override;
    // Hands what is buffered to the output.
    void flush();

    // Texts written before that are likely to come again: the frame and tick of the latest
    // event, which every event of a frame repeats, and the floats met lately, as a frame draws
    // the same lines at the same places frame after frame.
    struct Memo {
        // each kind's {"ev":...,"frame":F and ,"tick":T where it has one, for one frame and tick
        std::uint64_t frame = 0;
        std::uint32_t tick = 0;
        bool headsKnown = false;
        struct Head {
            std::uint8_t length = 0;
            char text[72] = {};
        };
        std::array<Head, 6> heads{};

        struct Float {
            std::uint32_t bits = 0;
            std::uint8_t length = 0;  // 0: empty
            char text[19] = {};
        };
        std::array<Float, 256> floats{};

        // what follows the tick of a native's event up to its arguments: its hash and name
        struct Native {
            std::uint64_t hash = 0;
            std::uint16_t length = 0;  // 0: empty
            char text[320] = {};
        };
        std::array<Native, 256> natives{};
    };

  private:
    // Room for `bound` more characters; flushes, or grows for an event larger than the buffer.
    char* room(std::size_t bound);

    ByteOutput& out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::unique_ptr<Memo> memo_;
};

// A byte output into a string, for tests and tools that keep a trace in memory.
class StringOutput final : public ByteOutput {
  public:
    void write(const char* data, std::size_t size) override { text.append(data, size); }
    std::string text;
};

}  // namespace emu

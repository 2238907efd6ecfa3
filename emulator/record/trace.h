// The trace as JSON Lines: one object an event, keys in a fixed order, so that the same run
// gives the same bytes on every build. And a native call as people read it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "host/event_log.h"
#include "host/events.h"

namespace emu {

// One JSON object, keys in a fixed order, no newline.
std::string toJson(const EventView& event);
std::string toJson(const Event& event);

// A native call as people read it: name(arguments), then " = result" for a native that answers.
// Hashes are in hex, an out-argument is its value before and after the call: &256->0.
std::string callText(const NativeCall& call);

// Where a trace writer puts its bytes. A failed write is the output's to remember and report.
class ByteOutput {
  public:
    virtual void write(const char* data, std::size_t size) = 0;

  protected:
    ~ByteOutput() = default;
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

  private:
    // Room for `bound` more characters; flushes, or grows for an event larger than the buffer.
    char* room(std::size_t bound);

    ByteOutput& out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
};

// A byte output into a string, for tests and tools that keep a trace in memory.
class StringOutput final : public ByteOutput {
  public:
    void write(const char* data, std::size_t size) override { text.append(data, size); }
    std::string text;
};

}  // namespace emu

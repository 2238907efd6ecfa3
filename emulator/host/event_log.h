// An event sink that keeps every event it is given, for tests and tools to read back at leisure.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/events.h"

namespace emu {

struct Arg {
    std::uint64_t slot = 0;
    std::string text;                          // kind s: the text as it was at the call
    std::int32_t outBefore = 0, outAfter = 0;  // kind o: the variable around the call
};

struct Event {
    EventKind kind;
    std::uint64_t frame = 0;
    std::uint32_t tick = 0;
    // native
    std::uint64_t hash = 0;
    const NativeInfo* native = nullptr;  // null for a hash the host game doesn't know
    std::vector<Arg> args;
    std::array<std::uint64_t, 3> result{};
    // key
    std::int32_t vk = 0;
    bool down = false;
    // wait
    std::uint32_t ms = 0;
    // fault
    std::string what;

    const char* name() const { return native != nullptr ? native->name : "unknown"; }
    std::int32_t argInt(std::size_t n) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(args.at(n).slot));
    }
    float argFloat(std::size_t n) const {
        return floatOfBits(static_cast<std::uint32_t>(args.at(n).slot));
    }
    std::int32_t resultInt() const { return static_cast<std::int32_t>(result[0]); }

    // The event as a sink was given it; `call` is filled for a native and must outlive the view.
    EventView view(NativeCall& call) const;
};

class EventLog final : public EventSink {
  public:
    void record(const EventView& event) override;

    const std::vector<Event>& events() const { return events_; }
    std::vector<const Event*> natives() const;  // the native calls, in order
    void clear() { events_.clear(); }

  private:
    std::vector<Event> events_;
};

}  // namespace emu

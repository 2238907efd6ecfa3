// What the emulated host tells about a run, event by event, as it happens: the frames, every
// native call, every key and tick reading, every wait, and every fault of the caller. An event
// sink sees each one once, while it happens; what it wants to keep, it copies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/natives.h"

namespace emu {

enum class EventKind : std::uint8_t { frame, native, key, tick, wait, fault };
constexpr std::uint32_t eventBit(EventKind k) {
    return 1u << static_cast<unsigned>(k);
}
inline constexpr std::uint32_t allEvents = 0x3f;

// The kinds by the names the trace gives them, in the order of EventKind.
inline constexpr std::string_view eventKindNames[] = {"frame", "native", "key",
                                                      "tick",  "wait",   "fault"};

// One native call, as the host took it: its slots, what they pointed at, and its result.
struct NativeCall {
    static constexpr std::size_t maxSlots = 32;

    std::uint64_t hash = 0;
    const NativeInfo* native = nullptr;  // null for a hash the host game doesn't know
    std::size_t count = 0;               // slots pushed
    std::array<std::uint64_t, maxSlots> slots{};
    // By slot, read by the signature's kind: a text as it was at the call (s), and an
    // out-argument's variable before and after it (o). Slots the checks didn't reach are empty
    // and 0; what the entries of the other kinds hold means nothing.
    std::array<std::string_view, maxSlots> texts{};
    std::array<std::int32_t, maxSlots> outBefore{};
    std::array<std::int32_t, maxSlots> outAfter{};
    std::array<std::uint64_t, 3> result{};
    std::size_t textBytes = 0;  // the length of every text above together
    // Its place among the native calls of its frame, from 0, as a list of the frame's calls
    // counts them; and whether the game answered it: not when the host refused its slots, or
    // knew no native of its hash, and then nothing it names was touched.
    std::size_t index = 0;
    bool answered = false;

    const char* name() const { return native != nullptr ? native->name : "unknown"; }
    // The signature's kind of slot `n`; '?' past its end or for an unknown native.
    char kind(std::size_t n) const {
        return native != nullptr && n < native->argCount ? native->args[n] : '?';
    }
};

// An event while it happens. The call and the texts it points at are valid only until the sink
// returns.
struct EventView {
    EventKind kind = EventKind::frame;
    std::uint64_t frame = 0;
    std::uint32_t tick = 0;
    const NativeCall* call = nullptr;  // native
    std::int32_t vk = 0;               // key
    bool down = false;                 // key
    std::uint32_t ms = 0;              // wait
    std::string_view what;             // fault
};

class EventSink {
  public:
    virtual void record(const EventView& event) = 0;
    // Whether it hears the calls of `native` (null for a hash the host game doesn't know), when it
    // hears native calls at all. The host asks once for each native met while the sink is
    // attached, and tells it none of the calls it doesn't hear: a sink that follows the world
    // needn't hear the hundreds of calls a menu frame makes to draw.
    virtual bool hears(const NativeInfo* native) const {
        static_cast<void>(native);
        return true;
    }

  protected:
    ~EventSink() = default;
};

}  // namespace emu

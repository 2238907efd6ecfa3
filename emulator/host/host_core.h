// The emulated script host itself, and its host-shaped face: the five host functions and the
// two Windows functions, as the plug-in calls them (script_host.cpp routes them here). Only the
// host layer and its platform glue include this; everything else drives the host through host.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/coroutine.h"
#include "host/events.h"
#include "host/host.h"

namespace emu {

class HostCore {
  public:
    HostCore(const Options& options, const Plugin& plugin, EventSink* sink);
    ~HostCore();
    HostCore(const HostCore&) = delete;
    HostCore& operator=(const HostCore&) = delete;

    // The host whose plug-in is running; the host-shaped face routes to it. Throws when there is
    // none.
    static HostCore& current() { return running_ != nullptr ? *running_ : noneRunning(); }

    // ---- driving, for Host
    void keyAt(std::uint64_t ms, std::int32_t vk, bool down);
    void frameLengths(std::vector<FrameRun> runs);
    void runFrame();
    void attach(EventSink& sink, std::uint32_t events);
    void detach(EventSink& sink);

    // ---- the host-shaped face
    void scriptRegister(HINSTANCE__* module, void (*entry)());
    void scriptWait(std::uint32_t ms);
    void nativeInit(std::uint64_t hash);
    void nativePush64(std::uint64_t value);
    std::uint64_t* nativeCall();
    std::int16_t getAsyncKeyState(std::int32_t vk);
    std::uint32_t getTickCount();

    // ---- the state Host reads
    Options options;
    Game game;
    Screen shown;  // the last frame's draws
    std::uint64_t frame = 0;
    std::uint64_t elapsed = 0;
    std::vector<std::string> faults;
    int registrations = 0;
    std::vector<std::int32_t> pressedKeys;  // the keys that went down as the latest frame started

    std::uint32_t tick() const { return options.startTick + static_cast<std::uint32_t>(elapsed); }
    bool keyDown(std::int32_t vk) const { return keys_[static_cast<std::size_t>(vk & 0xff)].down; }
    std::uint32_t frameLength() const {
        return frameRun_ < frameRuns_.size() ? frameRuns_[frameRun_].ms : options.frameMs;
    }

  private:
    static HostCore& noneRunning();
    static inline HostCore* running_ = nullptr;

    struct PendingKey {
        std::uint64_t ms;
        std::int32_t vk;
        bool down;
    };
    struct KeyState {
        bool down = false;
        bool pressedSinceQuery = false;
    };

    bool wants(EventKind k) const { return (wanted_ & eventBit(k)) != 0; }
    EventView view(EventKind k) const {
        EventView e;
        e.kind = k;
        e.frame = frame;
        e.tick = tick();
        return e;
    }
    // Tells `event` to the sinks that hear its kind, `bit`.
    void emit(const EventView& event, std::uint32_t bit) {
        for (const Listener& l : sinks_)
            if ((l.events & bit) != 0) l.sink->record(event);
    }
    void fault(std::string what);
    // Checks the call's slots against its signature and returns how many passed: all of them, or
    // those before the first that doesn't fit, with a fault noted. Texts and out-arguments are
    // taken for the trace as they are checked.
    std::size_t checkSlots(const NativeInfo& info, bool traced);
    void noteFault(std::string what) { callFaults_.push_back(std::move(what)); }

    bool inFrame_ = false;
    std::vector<PendingKey> pendingKeys_;  // sorted by time
    std::size_t nextKey_ = 0;
    std::array<KeyState, 256> keys_{};

    // the lengths of the frames to come, and how far into them the host is
    std::vector<FrameRun> frameRuns_;
    std::size_t frameRun_ = 0;
    std::uint64_t frameRunUsed_ = 0;
    std::uint32_t nextFrameLength();  // frameLength(), and moves on to the frame after

    HINSTANCE__* module_ = nullptr;      // known once the plug-in is loaded
    HINSTANCE__* registered_ = nullptr;  // the module scriptRegister was given
    bool fromFile_ = false;              // loaded by the system loader
    void (*scriptEntry_)() = nullptr;
    std::unique_ptr<Coroutine> script_;
    bool waiting_ = false;
    std::uint64_t waitFrame_ = 0;
    std::uint32_t waitTick_ = 0;
    std::uint32_t waitMs_ = 0;

    bool callOpen_ = false;
    std::size_t callsInFrame_ = 0;           // the native calls the frame has made so far
    NativeCall call_;                        // the call being made, as the trace tells it
    std::array<std::uint64_t, 4> result_{};  // what the plug-in reads the result from
    std::vector<std::string> callFaults_;    // found during the call, told after its event

    // each sink with the kinds it hears, as options.events lets them through
    struct Listener {
        EventSink* sink;
        std::uint32_t events;
    };
    static constexpr std::size_t maxSinks = 32;  // a bit each in CachedNative::hearers
    std::vector<Listener> sinks_;
    std::uint32_t wanted_ = 0;        // the kinds any of them hears
    std::uint64_t sinksVersion_ = 1;  // moves on as sinks come and go
    std::uint32_t hearers(const NativeInfo* info) const;

    // The natives met so far, by the low bits of their hash: a frame calls the same few again
    // and again. With each, the sinks that hear its calls, as they were at a version of them.
    struct CachedNative {
        std::uint64_t hash = 0;
        const NativeInfo* info = nullptr;
        std::uint64_t sinksVersion = 0;
        std::uint32_t hearers = 0;
    };
    std::array<CachedNative, 256> nativeCache_{};
    CachedNative& lookUp(std::uint64_t hash);
};

}  // namespace emu

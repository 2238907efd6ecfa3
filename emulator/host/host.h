// The emulated script host, driving face: what tests, benchmarks and tools use to run the
// plug-in. The plug-in itself sees only the host-shaped face (host_core.h, script_host.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/hostile_answers.h"
#include "game/screen.h"
#include "game/world.h"
#include "host/events.h"
#include "host/plugin.h"

namespace emu {

struct Options {
    std::uint32_t startTick = 12'345'678;  // a machine up for about three and a half hours
    std::uint32_t frameMs = 16;
    std::int32_t screenWidth = defaultScreenWidth;
    std::int32_t screenHeight = defaultScreenHeight;
    std::uint32_t events = allEvents;  // the kinds the event sinks are given; faults always
    HostileAnswers answers;
};

class Host;
class HostCore;

// `count` frames in a row that each last `ms`.
struct FrameRun {
    std::uint32_t ms;
    std::uint64_t count;
};

// Schedules key changes at one virtual time: host.at(200).down(VK_END).
class KeyScript {
  public:
    KeyScript(Host& host, std::uint64_t ms) : host_(host), ms_(ms) {}
    KeyScript& down(std::int32_t vk);
    KeyScript& up(std::int32_t vk);
    KeyScript& tap(std::int32_t vk, std::uint32_t holdMs = 50);

  private:
    Host& host_;
    std::uint64_t ms_;
};

class Host {
  public:
    // Loads the plug-in: gives it fresh data and calls its entry with process attach, or has the
    // system loader load its file. `sink`, when given, hears every event from the load on.
    // Throws LoadError when the file can't be loaded.
    Host(const Options& options, const Plugin& plugin, EventSink* sink = nullptr);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // ---- driving; times are virtual milliseconds since the host started
    KeyScript at(std::uint64_t ms) { return KeyScript(*this, ms); }
    // A key change takes effect at the start of the first frame at or after `ms`.
    void keyAt(std::uint64_t ms, std::int32_t vk, bool down);
    // Runs one frame: applies due key changes, resumes the script if its wait is over.
    void runFrame();
    // Runs every frame that starts before `ms`.
    void runUntil(std::uint64_t ms);
    // Makes the next frame start `ms` later than it would: the game hitched.
    void stall(std::uint64_t ms);
    // From the next frame on, frames last the lengths of `runs` in turn, and then
    // options().frameMs again: the frames of a session whose frames were not all alike.
    void frameLengths(std::vector<FrameRun> runs);
    // From now on `sink` hears, as it happens, every event of the kinds in `events` that
    // options().events lets through (of the native calls, those of the natives it hears), and
    // every fault. At most 32 sinks at once.
    void attach(EventSink& sink, std::uint32_t events = allEvents);
    void detach(EventSink& sink);

    // ---- reading
    std::uint64_t frame() const;        // the next frame to run
    std::uint64_t elapsed() const;      // its time since the host started
    std::uint32_t frameLength() const;  // how long it will last
    std::uint32_t tick() const;  // the tick count it reads: the start tick plus elapsed, wrapping
    const Options& options() const;
    const Screen& screen() const;   // what the last frame showed
    const Screen& drawing() const;  // what the frame being run has drawn so far
    // Whether `vk` is down in the frame being run, or in the last one between frames.
    bool keyDown(std::int32_t vk) const;
    // The keys that went down as the frame being run started, or the last one between frames,
    // in the order they did: a key pressed and let go again before a frame started too.
    const std::vector<std::int32_t>& pressed() const;
    World& world();
    const World& world() const;
    const std::vector<std::string>& faults() const;
    int registrations() const;  // scriptRegister calls

  private:
    std::unique_ptr<HostCore> core_;
};

}  // namespace emu

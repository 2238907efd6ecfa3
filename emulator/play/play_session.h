// Interactive play without the terminal: the keys a terminal reports, turned into held keys on
// the host, one frame at a time, and what the panels show of each frame. Holds follow the
// plug-in's own key readings and the host's virtual clock, which play keeps to the wall clock;
// when the machine falls behind, a key is then still held for the frames it was meant for, not
// lost between two late ones.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/host.h"
#include "play/held_keys.h"

namespace emu {

class PlaySession final : public EventSink {
  public:
    static constexpr std::size_t keptCalls = 64;
    // The kinds of event the host must be made to tell: the session hears the native calls, the
    // key readings that let a tapped key go, and the waits that show the script ran.
    static constexpr std::uint32_t events =
        eventBit(EventKind::native) | eventBit(EventKind::key) | eventBit(EventKind::wait);
    // After the menu closes, the game's loop yields this long before it reads End again: a
    // second's pause, then the second of the hot-key guard.
    static constexpr std::uint32_t endIgnoredMs = 2000;

    // Hears the native calls, key readings and faults of `host` for as long as it lives; nothing
    // else of the run is kept, so play can run for as long as the player likes. Throws
    // std::logic_error when `host` was not made to tell `events`.
    explicit PlaySession(Host& host);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // A press or repeat of `vk` that the terminal reported before the next frame.
    void report(std::int32_t vk);
    // Runs one frame, then lets go of the keys it has read or had no use for.
    void runFrame();

    Host& host() { return host_; }
    const Host& host() const { return host_; }
    std::vector<std::int32_t> heldKeys() const { return held_.keys(); }
    // The ped the menus act on: the newest one made, until it is deleted; 0 for none.
    std::int32_t current() const { return current_; }
    // The latest calls of natives that don't draw, newest last, and the plug-in's faults.
    const std::deque<std::string>& calls() const { return calls_; }
    std::size_t frameCalls() const { return frameCalls_; }      // the last frame's native calls
    std::size_t frameDrawing() const { return frameDrawing_; }  // the drawing ones among them
    // While End does nothing, after the menu has closed: about how long until it opens the menu
    // again, never 0; 0 when End is read. The script's quiet frames tell it: it ran, waited a
    // frame, and called no native and read no key.
    std::uint32_t endIgnoredFor() const;

    void record(const EventView& event) override;

  private:
    void keep(std::string line);

    Host& host_;
    HeldKeys held_;
    std::int32_t current_ = 0;
    std::deque<std::string> calls_;
    std::size_t frameCalls_ = 0, frameDrawing_ = 0;
    std::size_t frameReadings_ = 0, frameWaits_ = 0;
    bool frameLongWait_ = false;    // the last frame waited more than 0 ms
    bool quiet_ = false;            // the last frame was a quiet one
    std::uint64_t quietSince_ = 0;  // when the quiet frames began
};

}  // namespace emu

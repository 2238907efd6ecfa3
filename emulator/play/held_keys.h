// Which keys count as held, from what a terminal reports (presses and auto-repeats, never a
// release) and from what the plug-in reads. A menu reads its keys once per redraw period (100,
// 150 or 200 ms, or every frame when idle), so no fixed length of press fits them all: one
// shorter than a period is lost when it falls between two readings, one longer is read twice.
// So a reported key stays down until the plug-in has read it down once, and goes up at the next
// frame: one tap, one action, whatever the pace. It goes up sooner when it can do nothing:
//   - a frame read other keys but not this one: what is on screen has no use for it (a keypad
//     arrow in a list menu, End under the one-second guard);
//   - `unreadMs` pass after its latest report with no reading at all, as in the pause after the
//     menu closes, so a key pressed then is dropped, not acted on seconds later.
// A key held down walks: its first repeat comes after the terminal's repeat delay, and from
// then on a repeat arrives between any two readings and presses it again.
// Times are the caller's milliseconds; nothing here reads a clock.
#pragma once

#include <cstdint>
#include <vector>

namespace emu {

class HeldKeys {
  public:
    // Longer than the slowest pace, 200 ms, and a frame: a tap waits for the next reading.
    static constexpr std::uint32_t unreadMs = 300;

    // A press or repeat of `vk` at `ms`; true when it was not held, so it goes down now.
    bool report(std::int32_t vk, std::uint32_t ms);
    // The plug-in read `vk` in the frame now running, and found it down or up.
    void read(std::int32_t vk, bool down);
    // After a frame: the keys that go up before the next one, which starts at `ms`, in the
    // order they went down.
    std::vector<std::int32_t> endFrame(std::uint32_t ms);
    bool held(std::int32_t vk) const;
    // The held keys, in the order they went down.
    std::vector<std::int32_t> keys() const;

  private:
    struct Hold {
        std::int32_t vk;
        std::uint32_t lastMs;    // the latest report
        bool readDown = false;   // in the frame now running
        bool readAtAll = false;  // in the frame now running
    };
    std::vector<Hold> holds_;
    bool frameRead_ = false;  // the frame now running read some key
};

}  // namespace emu

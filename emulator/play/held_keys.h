// Which keys count as held, from what a terminal reports: presses and auto-repeats, never a
// release. A key is held from a report of it until `holdMs` pass without another, a little
// longer than the slowest repeat interval a terminal is set to. A tap is then a press of
// `holdMs`, shorter than the menus' 150 ms pace, so it moves a line once; a key held down is
// released between its press and the first repeat (the terminal's repeat delay), then held
// for as long as the repeats come. Times are the caller's milliseconds; nothing here reads a
// clock.
#pragma once

#include <cstdint>
#include <vector>

namespace emu {

class HeldKeys {
  public:
    static constexpr std::uint32_t holdMs = 120;

    // A press or repeat of `vk` at `ms`; true when it was not held, so it goes down now.
    bool report(std::int32_t vk, std::uint32_t ms);
    // The keys whose hold has run out by `ms`, in the order they went down; from now they are up.
    std::vector<std::int32_t> lapse(std::uint32_t ms);
    bool held(std::int32_t vk) const;
    // The held keys, in the order they went down.
    std::vector<std::int32_t> keys() const;

  private:
    struct Hold {
        std::int32_t vk;
        std::uint32_t lastMs;  // the latest report
    };
    std::vector<Hold> holds_;
};

}  // namespace emu

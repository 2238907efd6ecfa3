// A script host that does no work of its own, for measuring the plug-in: its natives answer
// fixed, plausible values, its keyboard and clock are set by hand, and it can record the host
// calls of a frame and replay them as a script of their own, which is the floor a frame of the
// plug-in can cost.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace lean {

struct HostCall {
    enum class Kind : std::uint8_t { init, push, pushScratch, call, tick, key, wait } kind;
    std::uint64_t value;  // hash, slot, key code or milliseconds
};

// Loads the plug-in afresh: zeroed state, the library entry with process attach.
void loadPlugin();
// Loads a script that replays `frame` for ever, one pass a frame.
void loadReplay(std::span<const HostCall> frame);

// Runs one frame: the clock moves on by the frame length, and the script runs if its wait is
// over.
void runFrame();
void runFrames(int n);

// Taps `vk` for one frame, then lets the menus settle into reading the keys every frame.
void press(int vk);
// Opens the main menu, then selects `lines` one after the other, each in the menu the previous
// one opened, starting from the remembered lines of a freshly loaded plug-in.
void openMenu(std::initializer_list<int> lines);

void setFrameMs(std::uint32_t ms);
void setTick(std::uint32_t tick);
void setKey(int vk, bool down);
// While on, the host calls of each frame are kept; lastFrame() gives those of the latest.
void setRecording(bool on);
const std::vector<HostCall>& lastFrame();

}  // namespace lean

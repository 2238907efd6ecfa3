// Scenario files: what a player does, at what virtual time.
//
//   # a comment
//   at MS down KEY        at MS up KEY        at MS tap KEY [HOLD_MS]
//   end MS
//
// Times are virtual milliseconds since the host started. KEY is END, BACK, NUMPAD0..NUMPAD9
// or a hex code such as 0x23. A key change comes before the end, or it would never take
// effect, and a tap is held for 1 ms at least.
//
// World lines set up the host game before the first frame, in any order:
//
//   model-missing NAME      the game doesn't know the model: the first model check fails
//   model-invalid NAME      the game knows it, but the second model check fails
//   model-load-never NAME   once requested, the model never loads
//   model-load-frames N     a requested model loads N frames after the request (3 by default)
//   player-position X Y Z   where the player's ped stands
//   player-heading DEG      where it faces, counter-clockwise from +y
//
// And two set up the machine: `start-tick N`, the tick count when the host starts (the
// command line's --start-tick wins over it), and `frames`, the lengths of the first frames,
// where they are not all alike, as in a session played live:
//
//   frames MS[xCOUNT]...    frames of MS ms each, COUNT of them (1 by default), in turn
//
// Each frames line goes on from the one before it; once they are all run, a frame lasts the
// command line's --frame-ms. `frames 16 17x2` is a frame of 16 ms, then two of 17.
//
// NAME is one of the models the emulated game knows (game/model_names.inc). A line that sets one
// thing (end, start-tick, model-load-frames, player-position, player-heading) comes once. A
// UTF-8 byte-order mark at the start of the text is skipped; another, a UTF-16 text and lines
// ended by carriage returns alone are refused by name.
//
// scenarioText writes a scenario back as text that parses to the same one.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/world.h"
#include "host/host.h"

namespace emu {

struct KeyChange {
    std::uint64_t ms;
    std::int32_t vk;
    bool down;
};

// The world lines of a scenario; what they don't set stays as a new world has it.
struct WorldLines {
    std::vector<std::string> missingModels;
    std::vector<std::string> invalidModels;
    std::vector<std::string> neverLoadingModels;
    std::optional<std::uint32_t> modelLoadFrames;
    std::optional<Vec3> playerPosition;
    std::optional<float> playerHeading;
};

struct Scenario {
    std::vector<KeyChange> keys;  // in file order
    std::uint64_t endMs = 0;
    std::optional<std::uint32_t> startTick;
    std::vector<FrameRun> frames;  // the lengths of the first frames, in order
    WorldLines world;
};

struct ScenarioError : std::runtime_error {
    ScenarioError(int at, const std::string& what) : std::runtime_error(what), line(at) {}
    int line;  // 1-based; 0 for the text as a whole
};

// Throws ScenarioError for the first line it can't take, or for a text past one of the limits
// (record/limits.h).
Scenario parseScenario(std::string_view text);

// What a reader says of `error` in the file it calls `name`: "NAME:LINE: why", or "NAME: why"
// when the file as a whole is at fault.
std::string scenarioErrorLine(const std::string& name, const ScenarioError& error);

// The text of `scenario`: its machine and world lines, its frames, its keys in their order (a
// key down followed by its release as a tap), and its end; parsed, it gives the same scenario
// back, with a tap's two changes where a down and an up were.
std::string scenarioText(const Scenario& scenario);

// Sets up the world of `host` by the world lines, the lengths of its frames, and schedules the
// keys on it, in time order; changes at one time keep their order in the file.
void schedule(const Scenario& scenario, Host& host);

}  // namespace emu

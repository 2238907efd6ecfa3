// Scenario files: what a player does, at what virtual time.
//
//   # a comment
//   at MS down KEY        at MS up KEY        at MS tap KEY [HOLD_MS]
//   end MS
//
// Times are virtual milliseconds since the host started. KEY is END, BACK, NUMPAD0..NUMPAD9
// or a hex code such as 0x23.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

class Host;

struct KeyChange {
    std::uint32_t ms;
    std::int32_t vk;
    bool down;
};

struct Scenario {
    std::vector<KeyChange> keys;  // in file order
    std::uint32_t endMs = 0;
};

struct ScenarioError : std::runtime_error {
    ScenarioError(int at, const std::string& what) : std::runtime_error(what), line(at) {}
    int line;  // 1-based
};

// Throws ScenarioError for the first line it can't take.
Scenario parseScenario(std::string_view text);

// Parses a key name or code; -1 when it is neither.
std::int32_t parseKey(std::string_view name);

// Schedules the scenario's keys on `host`.
void schedule(const Scenario& scenario, Host& host);

}  // namespace emu

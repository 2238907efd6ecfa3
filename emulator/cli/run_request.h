// What retinue-host run is asked to do, and its options, declared once: each a row of the table
// that the parse, the checks of its value and the help all read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "host/host.h"
#include "host/plugin.h"

namespace emu {

// --png FILE@MS: the frame shown at virtual time MS, drawn to FILE.
struct PictureArg {
    std::string text;  // as given
    std::string path;
    std::uint64_t ms = 0;
};

// --anim FILE@FROM-TO/N: the frames shown from FROM to TO ms, every Nth, drawn to FILE.
struct AnimationArg {
    std::string text;  // as given
    std::string path;
    std::uint64_t from = 0, to = 0;
    std::uint64_t every = 1;
};

// --span FROM-TO: the frames traced, those that start from FROM ms to before TO ms.
struct SpanArg {
    std::string text;  // as given
    std::uint64_t from = 0, to = 0;
};

struct RunRequest {
    std::string scenario{};  // its file, or - for standard input
    Plugin plugin{};         // the one linked in, or the file given
    std::optional<std::string> trace{}, world{};
    std::optional<std::string> story{};
    std::optional<SpanArg> span{};
    std::vector<PictureArg> pictures{};
    std::vector<AnimationArg> animations{};
    bool show = false;
    bool startTickGiven = false;  // else the scenario's own start tick, if it names one, wins
    Options options{};
};

// The options of run, in the order the help lists them. `linked` is the plug-in linked into this
// host, if any.
std::vector<Option<RunRequest>> runOptions(const Plugin& linked);

// What the options can't be checked for alone: a plug-in to run, a screen pictures can be drawn
// at, and a trace to cut to a span. Throws UsageError.
void checkRequest(const RunRequest& request);

}  // namespace emu

// The scenarios at the edge of each limit a scenario is read under: one at the limit's value,
// which every reader takes, and one just past it, which every reader refuses with the limit's
// line. Made from the limits' own table, so they follow it when a value changes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "record/limits.h"

namespace limit_edges {

struct Edge {
    const emu::Limit& limit;
    std::string (*text)(bool past);  // the scenario at the value, or one past it
    int pastLine;                    // the line the one past is refused at; 0 for the file
    const char* variant = "";        // what tells two edges of one limit apart: "crlf"
};

inline std::uint64_t past(const emu::Limit& limit, bool isPast) {
    return limit.value + (isPast ? 1 : 0);
}

// `size` bytes in all: an end line, then comment lines as long as a line may be.
inline std::string scenarioOfSize(bool isPast) {
    const std::uint64_t size = past(emu::limits::scenarioBytes, isPast);
    std::string text = "end 10\n";
    text.reserve(size);
    while (text.size() < size) {
        const std::size_t room = size - text.size() - 1;  // for the line, its line feed aside
        text.append(std::min<std::size_t>(emu::limits::lineBytes.value, room), '#');
        text += '\n';
    }
    return text;
}

// A comment line as long as a line may be, or one byte longer. Built by appending: GCC 12 at -O3
// warns, wrongly, of an overlapping copy in "#" + std::string.
inline std::string lineOfLength(bool isPast) {
    std::string text(past(emu::limits::lineBytes, isPast), '-');
    text[0] = '#';
    return text += "\nend 10\n";
}

// The same, its lines ended as Windows ends them: the \r\n is the line's end, not its length.
inline std::string lineOfLengthEndedByCrlf(bool isPast) {
    std::string text(past(emu::limits::lineBytes, isPast), '-');
    text[0] = '#';
    return text += "\r\nend 10\r\n";
}

constexpr std::size_t runsALine = 100'000;

// Frames of 1 and 2 ms in turn, no two alike in a row, so each length is a run of its own.
inline std::string frameRuns(bool isPast) {
    const std::uint64_t runs = past(emu::limits::frameRuns, isPast);
    std::string text;
    text.reserve(runs * 2 + runs / runsALine * 8 + 16);
    for (std::uint64_t i = 0; i < runs; ++i) {
        text += i % runsALine == 0 ? (i == 0 ? "frames" : "\nframes") : "";
        text += i % 2 == 0 ? " 1" : " 2";
    }
    return text + "\nend 10\n";
}

// Taps of two changes each, then for one past, a key down.
inline std::string keyChanges(bool isPast) {
    static_assert(emu::limits::keyChanges.value % 2 == 0);
    std::string text;
    for (std::uint64_t i = 0; i < emu::limits::keyChanges.value / 2; ++i)
        text += "at 0 tap END\n";
    if (isPast) text += "at 0 down BACK\n";
    return text + "end 10\n";
}

inline std::string endTime(bool isPast) {
    return "end " + std::to_string(past(emu::limits::endMs, isPast)) + "\n";
}

inline const Edge edges[] = {
    {emu::limits::scenarioBytes, scenarioOfSize, 0},
    {emu::limits::lineBytes, lineOfLength, 1},
    {emu::limits::lineBytes, lineOfLengthEndedByCrlf, 1, "crlf"},
    {emu::limits::frameRuns, frameRuns,
     static_cast<int>((emu::limits::frameRuns.value + runsALine) / runsALine)},
    {emu::limits::keyChanges, keyChanges, static_cast<int>(emu::limits::keyChanges.value / 2 + 1)},
    {emu::limits::endMs, endTime, 1},
};

// The name of `edge`'s file: NAME.keys at the value, NAME.past.keys one past it; NAME.VARIANT
// for a variant.
inline std::string fileName(const Edge& edge, bool isPast) {
    std::string name(edge.limit.name);
    if (*edge.variant != '\0') (name += '.') += edge.variant;
    return name + (isPast ? ".past.keys" : ".keys");
}

}  // namespace limit_edges

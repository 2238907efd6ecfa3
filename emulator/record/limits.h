// Every input's limit, in one table that every reader holds alike: `retinue-host run` on Linux
// and on Windows, the page, a link it opens and the fuzzer. Each value lies far past anything a
// real session comes near; an input past one is refused with that limit's line, after the
// input's name (and its line, where one line is at fault):
//
//   big.keys: larger than the 64 MB a scenario may be
//   long.keys:3: longer than the 1 MB a line may be
//
// What a scenario holds is held in memory as what it means, not as it is spelled: a run of
// frames of one length is one entry however many words list it, and a model named twice is named
// once. So the memory a scenario takes follows these limits, not its bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace emu {

struct Limit {
    enum class Unit { bytes, count, ms };

    std::string_view name;  // as the README's table and the page call it
    std::uint64_t value;    // the most an input may have; one more is refused
    Unit unit;
    std::string_view refusal;  // the line past it, {} standing for the value in its unit
};

namespace limits {

using Unit = Limit::Unit;

// checked by every reader before it reads a file whole, and by the scenario parser
inline constexpr Limit scenarioBytes{"scenario-bytes", 64ull << 20, Unit::bytes,
                                     "larger than the {} a scenario may be"};
// the scenario parser's, line by line
inline constexpr Limit lineBytes{"line-bytes", 1ull << 20, Unit::bytes,
                                 "longer than the {} a line may be"};
inline constexpr Limit frameRuns{"frame-runs", 2'000'000, Unit::count,
                                 "more than the {} runs of frame lengths a scenario may list"};
inline constexpr Limit keyChanges{"key-changes", 1'000'000, Unit::count,
                                  "more than the {} key changes a scenario may hold, a tap two"};
inline constexpr Limit endMs{"end-ms", 1'000'000'000'000, Unit::ms,
                             "an end past the {} a scenario may last"};
// run's pictures, each held to them before it is drawn. A picture is drawn whole in memory, 4
// bytes a pixel, and an animation's frame in 16: an 8K screen is half a gigabyte. Its frames are
// drawn one after another, twice, at some 10 ns a pixel, and are kept until then as what they
// show, a few KB each: their pixels bound the time, and their count the memory at tiny screens.
inline constexpr Limit picturePixels{"picture-pixels", 7680 * 4320, Unit::count,
                                     "more than the {} pixels a picture may have"};
inline constexpr Limit animationPixels{"animation-pixels", 250'000'000, Unit::count,
                                       "frames of more than the {} pixels an animation may have "
                                       "in all"};
inline constexpr Limit animationFrames{"animation-frames", 10'000, Unit::count,
                                       "more than the {} frames an animation may have"};
// the page's: a link as it unpacks and as Share makes it, a step of the debugger, the marks of
// a session and a find's text
inline constexpr Limit linkBytes{"link-bytes", scenarioBytes.value, Unit::bytes,
                                 "unpacks to more than the {} a scenario may be"};
inline constexpr Limit stepFrames{"step-frames", 1'000'000, Unit::count,
                                  "more than the {} frames a step may take"};
// the longest link Share hands out: every browser the page is tested in opens one this long in
// a few seconds, where a megabyte took Chromium twenty and Firefox refuses one much longer
inline constexpr Limit sharedLinkBytes{"shared-link-bytes", 512ull << 10, Unit::bytes,
                                       "longer than the {} a shared link may be"};

// a mark is 24 bytes: 6 MB of them; the marks past it are counted, and the page says so
inline constexpr Limit marks{"marks", 262'144, Unit::count, "past the {} marks a session keeps"};
inline constexpr Limit findTextBytes{"find-text-bytes", 64ull << 10, Unit::bytes,
                                     "longer than the {} a find's text may be"};

inline constexpr std::array all = {
    &scenarioBytes, &lineBytes,       &frameRuns,       &keyChanges, &endMs,
    &picturePixels, &animationPixels, &animationFrames, &linkBytes,  &sharedLinkBytes,
    &stepFrames,    &marks,           &findTextBytes};

}  // namespace limits

// The limit's value as its refusal says it: "64 MB", "1000000", "1000000000000 ms".
std::string limitValue(const Limit& limit);

// The line that refuses an input past `limit`: its refusal, the value written in.
std::string refusal(const Limit& limit);

// Every limit as JSON, for the page: {"NAME":{"value":N,"refusal":"..."},...}, in the table's
// order.
std::string limitsJson();

}  // namespace emu

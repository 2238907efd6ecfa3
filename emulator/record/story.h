// The story of a run, as a person follows it: a line for each new screen of the menus, each native
// that acts on the world or plays a sound, each change of the world as the view words it, and each
// fault. The calls that draw fold into the screens, and a screen that only moved its active line
// is told by that line alone. Each line starts with its frame's virtual time and number; the last
// gives the trace's events and SHA-256, so that a story also holds the one run it tells:
//
//       512 ms  frame 32      screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | ... | DISMISS ALL
//      1008 ms  frame 63      call    frontend_sound(-1, "NAV_UP_DOWN", ...)
//      1008 ms  frame 63      screen  > DISMISS ALL
//      1408 ms  frame 88      call    group_dismiss(0)
//      ...
//      6048 ms  frame 378     world   + ped 256 s_m_y_marine_01: group 1, vulnerable, no blip; ...
//   trace: 562150 events, sha256 c510ba3c70fa13fe2a3f0a122e1ce08ce02d441ff2fb3268fde95e320cb418d5
//
// Within a frame: its calls and faults in the order they came, then what it changed of the world,
// then its screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/sha256.h"
#include "host/host.h"
#include "record/trace.h"
#include "record/world_view.h"

namespace emu {

// A trace's bytes as they are written, kept as their count of events and their digest alone.
class TraceDigest final : public ByteOutput {
  public:
    void write(const char* data, std::size_t size) override;
    // "trace: N events, sha256 HEX": the story's last line. Ends the digest.
    std::string line();

  private:
    std::uint64_t events_ = 0;  // one a line
    Sha256 sha_;
};

class Story final : public EventSink {
  public:
    // Tells the run of `host`, from the world it holds now, into `out`. It must hear the native
    // calls: attach it to the host.
    Story(const Host& host, ByteOutput& out);

    void record(const EventView& event) override;
    // The frame that started at virtual time `startMs` has run: tells its calls and faults, what
    // it changed of the world and its screen, when new.
    void shown(std::uint64_t startMs);
    // Tells the trace that `digest` heard, the last line.
    void finish(TraceDigest& digest);

  private:
    struct Line {
        const char* kind;  // "call" or "fault"
        std::string text;
    };

    void tell(std::uint64_t ms, std::uint64_t frame, std::string_view kind, std::string_view text);
    std::string screenText(const std::vector<std::string>& now) const;

    const Host& host_;
    ByteOutput& out_;
    std::int32_t current_ = 0;         // the ped the menus act on, as the view follows it
    bool acted_ = false;               // since the world was last looked at
    std::vector<Line> heard_;          // the frame's calls and faults, not yet told
    WorldView world_;                  // as last told
    std::vector<std::string> screen_;  // as last told, as menuTexts gives it
};

}  // namespace emu

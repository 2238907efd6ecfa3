// What the page plays: the plug-in on the emulated host, either live, with the keys the player
// presses and a clock that follows the page's, or a scenario replayed as `retinue-host run`
// plays it. Everything the page shows and offers for download comes from here as text: the
// frame's draws, the world panel, the trace in pieces, the world as JSON.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "record/scenario.h"
#include "record/trace.h"

namespace emu {

// The trace's bytes as the writer hands them over, kept until the page takes them.
class PendingBytes final : public ByteOutput {
  public:
    void write(const char* data, std::size_t size) override { bytes.append(data, size); }
    std::string bytes;
};

class WebSession final : public EventSink {
  public:
    // Live play: the first frame starts at virtual time 0, the tick count at `startTick`.
    explicit WebSession(std::uint32_t startTick);
    // A replay of `scenario`, frame for frame and event for event as `retinue-host run` plays it,
    // so its trace is the same bytes.
    explicit WebSession(const Scenario& scenario);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    bool live() const { return live_; }
    // A replay has played to its end; live play never ends.
    bool ended() const;
    Host& host() { return *host_; }

    // Live play: `vk` goes down or up from the next frame on. A key that goes down and up again
    // before a frame has run is held for that one frame, so no press is lost between two frames.
    // A replay ignores keys.
    void key(std::int32_t vk, bool down);
    // Runs the next frame. Live, it starts at virtual time `atMs` (or right after the last frame,
    // when that is later), so the clock follows the page's; a replay's frames keep their length.
    void frame(std::uint64_t atMs = 0);

    // The last frame's draws as JSON: {"width":W,"height":H,"draws":[...]}, a rectangle as
    // [0,x,y,width,height,r,g,b,a] and a text as [1,x,y,font,scale,centre,r,g,b,a,"text"], in
    // the order drawn, positions in screen fractions. Valid until the next call.
    const std::string& screenJson();
    // The world panel as JSON: {"world":VIEW,"faults":[...]}, the view of the world as
    // worldViewJson writes it, and the faults so far. Valid until the next call.
    const std::string& panelJson();
    // Bumped whenever what panelJson shows may have changed.
    std::uint64_t panelVersion() const { return panelVersion_; }
    // The ped the menus act on; 0 for none.
    std::int32_t current() const { return current_; }

    // The trace written so far and not yet taken; the writer's buffer is handed over first.
    std::string& traceBytes();

    void record(const EventView& event) override;

  private:
    bool live_;
    std::uint64_t endMs_ = 0;
    PendingBytes traceOut_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<Host> host_;

    // live keys: the frame at which each went down, and the releases held back a frame
    std::array<std::uint64_t, 256> downFrame_{};
    std::vector<std::int32_t> heldBack_;

    std::int32_t current_ = 0;
    std::uint64_t panelVersion_ = 1;
    std::string screen_;
    std::string panel_;
};

// Reads a scenario file's text; on a line it can't take, the file's name, the line and why, as
// `retinue-host run` says it, in `error`.
bool readScenario(std::string_view text, const std::string& fileName, Scenario& scenario,
                  std::string& error);

}  // namespace emu

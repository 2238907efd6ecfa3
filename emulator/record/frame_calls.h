// One frame's host calls as people read them, for a front end that shows a frame: every native
// call as callText writes it, each GetTickCount, key reading and wait, and each fault where it
// was found. The calls that draw are grouped by what they drew: each text or rectangle of the
// screen is one line, with the calls that made it, so a menu frame of a thousand calls reads as
// a few dozen lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "record/find.h"

namespace emu {

class FrameCalls final : public EventSink {
  public:
    explicit FrameCalls(const Host& host) : host_(host) {}

    // Hears the frame that starts next at virtual time `startMs`, forgetting the one before.
    void clear(std::uint64_t startMs);
    // From the next frame on, marks each line and call whose text holds `text`, as a find
    // matches it, with "found":true; a draw's line is found when any call of it is. An empty
    // text marks none.
    void highlight(std::string_view text);
    void record(const EventView& event) override;

    // The frame heard, as JSON, once it has run; calls that draw still open make a line:
    //   {"frame":F,"ms":MS,"tick":T,"calls":N,"drawing":D,"faults":K,
    //    "keys":{"down":["NUMPAD2"],"read":["END","NUMPAD2"]},
    //    "lines":[{"kind":"tick","text":"GetTickCount() = 12345678"},
    //             {"kind":"draw","draw":0,"text":"text \"SPAWN\" at 5, 31.4","calls":[
    //               {"text":"text_font(0)"},...,{"text":"...","fault":true}],"faults":1},
    //             {"kind":"native","text":"player_ped() = 128"},
    //             {"kind":"fault","text":"..."},...]}
    // and "found":true after the text of each line or call highlighted.
    // N counts the native calls and D those of them that draw, as the terminal counts them; a
    // draw is the index of what the lines' calls drew in the screen's draws, or -1 when they
    // drew nothing. The keys down are those down while the frame ran, the keys read those the
    // plug-in asked for, in the order first asked.
    std::string json();

  private:
    void closeGroup(std::int64_t draw);
    void line(const char* kind, const std::string& text);
    bool found(std::string_view text) const { return highlight_ && highlight_->in(text); }
    void groupCall(std::string_view text);  // marks a call of the open group found

    const Host& host_;
    std::uint64_t frame_ = 0, startMs_ = 0;
    std::uint32_t tick_ = 0;
    std::size_t calls_ = 0, drawing_ = 0, faults_ = 0;
    std::vector<std::int32_t> read_;
    std::string lines_;  // the lines so far, each a JSON object, comma-separated

    // the calls that draw since the last line, not yet closed by a draw
    std::string group_;
    std::size_t groupCalls_ = 0, groupFaults_ = 0;
    bool groupFound_ = false;
    std::size_t drawsSeen_ = 0;
    std::optional<Needle> highlight_;
};

// The words of the lines that are no native call.
std::string tickText(std::uint32_t tick);         // GetTickCount() = 12345678
std::string keyText(std::int32_t vk, bool down);  // GetAsyncKeyState(END) = down
std::string waitText(std::uint32_t ms);           // scriptWait(0)
// The line of calls that draw but drew nothing.
inline constexpr std::string_view drawsNothing = "draws nothing";

// A thing drawn as people read it, in the pixels of `screen`:
//   text "SPAWN" at 5, 31.4           text "TITLE" centred at 640, 20
//   rectangle 250 x 51.6 at 125, 45.8, colour 255 51 51 255
std::string drawText(const Draw& draw, const Screen& screen);

}  // namespace emu

// What the page plays: the plug-in on the emulated host, either live, with the keys the player
// presses and a clock that follows the page's, or a scenario replayed as `retinue-host run`
// plays it. Everything the page shows and offers for download comes from here as text: the
// frame's draws and calls, the world panel, the trace in pieces, the world as JSON, and what was
// played as a scenario.
//
// Whatever was played since the last fresh load can be shown again at any frame: the plug-in
// is loaded afresh and the frames before it run again, untraced, as the host is deterministic.
// The trace holds each frame once, written when it is first played, and so do the marks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "record/find.h"
#include "record/frame_calls.h"
#include "record/last_change.h"
#include "record/limits.h"
#include "record/marks.h"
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
    // so its trace is the same bytes; `text` is the scenario's text, as scenario() gives it back.
    WebSession(const Scenario& scenario, std::string text);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // A replay shows its last frame: it has played to its end. Live play never ends.
    bool ended() const;
    // A replay's end, in virtual milliseconds; 0 in live play.
    std::uint64_t endMs() const { return live_ ? 0 : timeline_.endMs; }
    Host& host() { return *host_; }

    // ---- playing
    // Live play: `vk` (1 to 0xFE) goes down or up from the next frame on. A key that goes down
    // and up again before a frame has run is held for that one frame, so no press is lost
    // between two frames. Keys are taken only at the newest frame played: the frames before it
    // are what was played. A replay ignores keys.
    void key(std::int32_t vk, bool down);
    // Runs the frame after the one shown. Past the newest frame played, live, it starts at
    // virtual time `atMs` (or right after the last frame, when that is later), so the clock
    // follows the page's; any other frame keeps the length it was played at.
    void frame(std::uint64_t atMs = 0);

    // ---- seeing what was played
    // The frames played since the last fresh load, which seek reaches; the trace holds them
    // from traceFrom() on.
    std::uint64_t played() const { return played_; }
    // The number of the frame shown; -1 before the first.
    std::int64_t shown() const { return static_cast<std::int64_t>(host_->frame()) - 1; }
    // Shows frame `frame` (at most the newest played) and keeps its calls: from a fresh load
    // when it lies before the frame shown, the frames before it run untraced.
    void seek(std::uint64_t frame);
    // From a fresh load, plays up to frame `frame` untraced, then shows it with its calls, as
    // a link opens: the trace holds the frames from that one on.
    void openAt(std::uint64_t frame);

    // ---- long work, run a slice at a time: seek and openAt begun, then worked through, so the
    // page can hand itself back to the browser between slices
    // Begins going to frame `frame`, to show it with its calls: from a fresh load when it lies
    // at or before the frame shown. The frames played before run again untraced; past the
    // newest, when `onward`, frames are played anew, traced, live ones `stepMs` apart, and a
    // replay stops at its end. Without `onward` it goes no further than the newest played.
    void beginGoTo(std::uint64_t frame, bool onward, std::uint32_t stepMs);
    // From a fresh load, begins playing up to frame `frame` untraced, as a link opens; a frame
    // past a replay's end opens on its last frame, which the trace then holds.
    void beginOpenAt(std::uint64_t frame);
    // Runs up to `frames` frames of the work begun, stopping early once `traceLimit` bytes of
    // trace wait to be taken. Its last frame keeps its calls, and then the work is done.
    void work(std::uint64_t frames, std::size_t traceLimit = SIZE_MAX);
    // The frames the work begun has left to run, its last included; 0 once it is done.
    std::uint64_t workLeft() const;
    // Begins a find of `text` among the frames played (record/find.h): the next frame after
    // `from` whose calls hold it (`direction` 1), or the last before it (-1). Found, the work
    // goes on to show that frame with its calls, the lines that hold the text highlighted;
    // not found, to show the frame shown as it began, which it does without running a frame
    // when none was run. Returns why it refuses the text (empty, or past the find-text-bytes
    // limit), or null once begun.
    const char* beginFind(std::string_view text, std::int64_t from, int direction);
    // The frame the last find found, -1 while it runs, when it found none or was cancelled.
    std::int64_t found() const { return found_; }
    // Begins asking which call last wrote `field` of `subject` (record/last_change.h): "group"
    // or a ped's handle in decimal, a field as the view names it, and `item` one weapon of a
    // ped's weapons as the view names it, or empty for the whole field. The calls at and after
    // `before` are not looked at: the place of a write found, given back, finds the write before
    // it, and CallPlace::wholeFrame looks at every call of its frame. A field that no call wrote
    // since its ped was made was written by the call that made it. Found, the work goes on to
    // show that frame with its calls; not found, to show the frame shown as it began. Returns why
    // it refuses the question, or empty once begun.
    std::string beginLastChange(std::string_view subject, std::string_view field,
                                std::string_view item, CallPlace before);
    // The write the last ask found; none while it runs, when no call wrote the field before its
    // place, or when it was cancelled.
    const std::optional<CallPlace>& changed() const { return changed_; }
    // From the next frame that keeps its calls on, the lines and calls that hold `text` are
    // highlighted; an empty text highlights none.
    void highlight(std::string_view text);
    // Ends the work at the frame it has reached, once: the next frame worked is its last. A link
    // stopped so is traced from that frame on. A find or an ask stopped so has found nothing,
    // even on its way to the frame it found; a find stops no further back than the frame it
    // looked from going forward (the frames before it run on to there), nor further on going
    // back, and an ask no further on than the frame shown as it began.
    void cancelWork();
    // The first frame the trace holds.
    std::uint64_t traceFrom() const { return traceFrom_; }
    // The next frame run keeps its calls for callsJson. A replay's last frame always does.
    void keepNextCalls() { keepCalls_ = true; }
    // The calls of the last frame that kept them, as FrameCalls::json writes them; empty before
    // the first.
    const std::string& callsJson() const { return callsJson_; }
    // What was played since the last fresh load, as a scenario that `retinue-host run` plays to
    // the same trace: a replay's text as it came, or live play's keys and frames, to the newest
    // frame played.
    std::string scenario() const;

    // ---- what the page draws
    // The last frame's draws as JSON: {"width":W,"height":H,"draws":[...]}, a rectangle as
    // [0,x,y,width,height,r,g,b,a] and a text as [1,x,y,font,scale,centre,r,g,b,a,"text"], in
    // the order drawn, positions in screen fractions. Valid until the next call.
    const std::string& screenJson();
    // The world panel as JSON: {"world":VIEW,"before":VIEW,"faults":[...]}, the view of the
    // world as worldViewJson writes it, the view before the frame shown when that frame kept its
    // calls (else null), and the faults up to the frame shown. Valid until the next call.
    const std::string& panelJson();
    // Bumped whenever what panelJson shows may have changed.
    std::uint64_t panelVersion() const { return panelVersion_ + host_->faults().size(); }
    // The ped the menus act on; 0 for none.
    std::int32_t current() const { return current_; }

    // The trace written so far and not yet taken; the writer's buffer is handed over first.
    std::string& traceBytes();
    // The marks of every frame played since the fresh load, each made as the frame was first
    // played, at most the marks limit of them (record/limits.h).
    const Marks& marks() const { return marks_; }

    void record(const EventView& event) override;

  private:
    // Loads the plug-in afresh, ready to run what was played from its first frame.
    void load(EventSink* sink);
    void runFrame(bool keepCalls);
    // Keeps the calls of the frame run between the two, for callsJson, and the world before it.
    void listCalls();
    void listedCalls();
    void search();
    bool replayEndsNext() const;  // a replay's next frame is its last
    void keyAt(std::uint64_t ms, std::int32_t vk, bool down);

    bool live_;
    Options options_;
    // what was played since the fresh load, as a scenario: a replay's own, or live play's keys
    // and frame lengths as they come
    Scenario timeline_;
    std::string text_;  // a replay's text
    std::uint64_t played_ = 0;
    std::uint64_t traceFrom_ = 0;
    bool replayDone_ = false;  // a replay's frames played reach its end

    // the work begun: the frame it ends on, shown, and how its new live frames are spaced
    bool working_ = false;
    bool opening_ = false;
    bool cancelled_ = false;
    std::uint64_t workTo_ = 0;
    std::uint32_t workStepMs_ = 0;
    std::uint64_t lastStart_ = 0;  // live: when the newest frame played started
    // a find or an ask of a last change under way: its walk, then the way to the frame it shows
    // (finding_ all along); the frame shown as it began, the frame a cancel stops no further back
    // from (forward) or on from (back), and what the last of each found
    std::unique_ptr<Find> find_;
    std::unique_ptr<LastChange> change_;
    bool finding_ = false;
    int findDirection_ = 1;
    std::int64_t findFrom_ = -1;
    std::uint64_t findBound_ = 0;
    std::int64_t found_ = -1;
    std::optional<CallPlace> changed_;

    PendingBytes traceOut_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<FrameCalls> calls_;
    Marks marks_{limits::marks.value};
    bool keepCalls_ = false;
    std::string highlight_;  // the text the lines kept are highlighted by
    std::string callsJson_;
    std::uint64_t callsFrame_ = UINT64_MAX;  // the frame callsJson_ is of
    std::string before_;                     // the view of the world before it

    // live keys: the frame at which each went down, and the releases held back a frame
    std::array<std::uint64_t, 256> downFrame_{};
    std::vector<std::int32_t> heldBack_;

    // the ped the menus act on, and where it changed in what was played
    struct CurrentChange {
        std::uint64_t frame;
        std::int32_t current;
    };
    std::int32_t current_ = 0;
    std::vector<CurrentChange> currentChanges_;
    std::int32_t currentAt(std::uint64_t frame) const;
    std::uint64_t panelVersion_ = 1;
    std::string screen_;
    std::string panel_;
};

// Reads a scenario file's text; on a line it can't take, the file's name, the line and why, as
// `retinue-host run` says it, in `error`.
bool readScenario(std::string_view text, const std::string& fileName, Scenario& scenario,
                  std::string& error);

}  // namespace emu

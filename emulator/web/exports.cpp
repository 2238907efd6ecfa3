// The module's door for the page: plain C functions over the one session the page plays. Texts
// go out as pointers to NUL-terminated JSON that stays valid until the next call of the same
// function; times go both ways as doubles, which JavaScript holds exactly up to 2^53.
//
// A function that runs a frame switches to the script's fiber and back, which unwinds and
// rewinds the call stack under asyncify: its return value would not reach the page, so it has
// none, and the page asks afterwards.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "game/keys.h"
#include "record/limits.h"
#include "record/world_json.h"
#include "web/web_session.h"

using emu::WebSession;

namespace {
std::unique_ptr<WebSession> session;

// A count or a time from the page, which JavaScript may give as anything: NaN and below 0 are 0.
std::uint64_t whole(double v) {
    if (!(v > 0)) return 0;
    return v < 18446744073709549568.0 ? static_cast<std::uint64_t>(v) : UINT64_MAX;
}

std::string error;
std::string world;
std::string marks;
std::string scenarioText;

// Out of memory, the module stops on a trap, which the page catches as it catches any other, and
// the page is told why first: nothing in it catches std::bad_alloc, and a frame cut short can't
// be trusted to have left its state whole.
EM_JS(void, noteOutOfMemory, (), { Module["failure"] = "ran out of memory"; });
[[noreturn]] void outOfMemory() {
    noteOutOfMemory();
    __builtin_trap();
}
[[maybe_unused]] const bool trapsOutOfMemory = (std::set_new_handler(outOfMemory), true);

// For the tests: a real failure of the module's, in the first event of the next frame, while the
// plug-in runs on its fiber. Out of memory takes what memory it can get until none is left.
class Failing final : public emu::EventSink {
  public:
    explicit Failing(int how) : how_(how) {}
    void record(const emu::EventView&) override {
        if (how_ == 1)
            for (;;)
                hoard = new Hoard{hoard, new char[64 << 20]};
        __builtin_trap();
    }

  private:
    struct Hoard {
        Hoard* next;
        char* bytes;
    };
    static inline Hoard* volatile hoard = nullptr;
    int how_;
};
std::unique_ptr<Failing> failing;

// Runs `run`, which runs frames of the session, with the failure for the tests listening, when
// one is armed: it comes in the first frame run.
template <typename Run>
void runFrames(Run run) {
    if (!session) return;
    if (failing) session->host().attach(*failing);
    run(*session);
    if (failing) session->host().detach(*failing);
}
}  // namespace

extern "C" {

// Live play from a fresh load of the plug-in, the tick count starting at `startTick`.
EMSCRIPTEN_KEEPALIVE void retinue_live(double startTick) {
    session.reset();  // one emulated host at a time
    session = std::make_unique<WebSession>(static_cast<std::uint32_t>(startTick));
}

// A replay of the scenario text at `text` (`size` bytes) from a fresh load. Returns 1, or 0 for
// a text that isn't a scenario, with retinue_error() saying why, the old session left as it was.
EMSCRIPTEN_KEEPALIVE int retinue_replay(const char* text, double size, const char* fileName) {
    emu::Scenario scenario;
    if (!emu::readScenario(std::string_view(text, static_cast<std::size_t>(size)), fileName,
                           scenario, error))
        return 0;
    session.reset();
    session =
        std::make_unique<WebSession>(scenario, std::string(text, static_cast<std::size_t>(size)));
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* retinue_error() {
    return error.c_str();
}

// Every input's limit, as JSON: {"NAME":{"value":N,"refusal":"..."},...}, so that the page holds
// the host's limits and says what it says past them.
EMSCRIPTEN_KEEPALIVE const char* retinue_limits() {
    static const std::string limits = emu::limitsJson();
    return limits.c_str();
}

// The virtual-key code of a key named as the emulated host names it (NUMPAD5, END, BACK, ...);
// -1 for no key of that name.
EMSCRIPTEN_KEEPALIVE int retinue_key_named(const char* name) {
    return emu::parseKey(name);
}

EMSCRIPTEN_KEEPALIVE void retinue_key(int vk, int down) {
    if (session) session->key(vk, down != 0);
}

EMSCRIPTEN_KEEPALIVE void retinue_frame(double atMs) {
    runFrames([&](WebSession& s) { s.frame(whole(atMs)); });
}

// Up to `count` frames of a replay, as fast as they run; stops early at its end or once
// `traceBytes` of trace wait to be taken.
EMSCRIPTEN_KEEPALIVE void retinue_frames(double count, double traceBytes) {
    runFrames([&](WebSession& s) {
        for (double n = 0; n < count && !s.ended(); ++n) {
            s.frame();
            if (static_cast<double>(s.traceBytes().size()) >= traceBytes) break;
        }
    });
}

// Long work, begun here and run a slice at a time by retinue_work, so that the page stays
// responsive between slices. Begins going to frame `frame`, to show it with its calls: up to the
// newest frame played, or, when `onward`, past it, playing new frames traced, live ones `stepMs`
// apart.
EMSCRIPTEN_KEEPALIVE void retinue_go(double frame, int onward, double stepMs) {
    if (session)
        session->beginGoTo(
            whole(frame), onward != 0,
            static_cast<std::uint32_t>(std::min<std::uint64_t>(whole(stepMs), 1000)));
}
// From a fresh load, begins playing to frame `frame` untraced, to show it with its calls, as a
// link opens; the trace holds the frames from that one on.
EMSCRIPTEN_KEEPALIVE void retinue_open_at(double frame) {
    if (session) session->beginOpenAt(whole(frame));
}
// Runs up to `frames` frames of the work begun; stops early once `traceBytes` of trace wait to
// be taken.
EMSCRIPTEN_KEEPALIVE void retinue_work(double frames, double traceBytes) {
    const auto most =
        static_cast<std::size_t>(std::min<std::uint64_t>(whole(traceBytes), SIZE_MAX));
    runFrames([&](WebSession& s) { s.work(whole(frames), most); });
}
// Begins a find of the text at `text` (`size` bytes) among the frames played, after frame `from`
// (`direction` 1) or before it (-1), run by retinue_work: found, it goes on to show that frame
// with the lines that hold the text highlighted; not found, the frame shown stays. Returns 1, or 0
// for a text it refuses, with retinue_error() saying why.
EMSCRIPTEN_KEEPALIVE int retinue_find(const char* text, double size, double from, int direction) {
    if (!session) return 0;
    const std::string_view needle(text, static_cast<std::size_t>(whole(size)));
    // from -1, before the first frame, on; the find goes no further than the frames played
    const std::int64_t after =
        from >= 0 ? static_cast<std::int64_t>(std::min<std::uint64_t>(whole(from), INT64_MAX)) : -1;
    const char* why = session->beginFind(needle, after, direction < 0 ? -1 : 1);
    if (why == nullptr) return 1;
    error = why;
    return 0;
}
// The frame the last find found; -1 while it runs, or when it found none or was cancelled.
EMSCRIPTEN_KEEPALIVE double retinue_found() {
    return session ? static_cast<double>(session->found()) : -1;
}
// Begins asking which call last wrote a field, run by retinue_work: the field named at `field`
// (`fieldSize` bytes) as the view names it, of the subject at `subject`, "group" or a ped's
// handle, or only its item at `item` (a weapon, as the view names it; none for 0 bytes). The
// calls looked at come before call `call` of frame `frame`: a negative call looks at every call
// of the frame, a negative frame at none. Found, it goes on to show that frame with its calls;
// not found, the frame shown stays. Returns 1, or 0 for a question it refuses, with
// retinue_error() saying why.
EMSCRIPTEN_KEEPALIVE int retinue_last_change(const char* subject, double subjectSize,
                                             const char* field, double fieldSize, const char* item,
                                             double itemSize, double frame, double call) {
    if (!session) return 0;
    const auto text = [](const char* at, double size) {
        return std::string_view(at, static_cast<std::size_t>(whole(size)));
    };
    const emu::CallPlace before =
        frame >= 0
            ? emu::CallPlace{whole(frame), call >= 0 ? whole(call) : emu::CallPlace::wholeFrame}
            : emu::CallPlace{0, 0};
    error = session->beginLastChange(text(subject, subjectSize), text(field, fieldSize),
                                     text(item, itemSize), before);
    return error.empty() ? 1 : 0;
}
// The write the last ask found: its frame, and its call's index among the frame's calls as
// retinue_calls counts them ("calls"); both -1 while it runs, when it found none or was
// cancelled.
EMSCRIPTEN_KEEPALIVE double retinue_changed_frame() {
    return session && session->changed() ? static_cast<double>(session->changed()->frame) : -1;
}
EMSCRIPTEN_KEEPALIVE double retinue_changed_call() {
    return session && session->changed() ? static_cast<double>(session->changed()->call) : -1;
}
// From the next frame listed on, its lines holding the text at `text` (`size` bytes) are
// highlighted; none for an empty text.
EMSCRIPTEN_KEEPALIVE void retinue_highlight(const char* text, double size) {
    if (session) session->highlight(std::string_view(text, static_cast<std::size_t>(whole(size))));
}
// The marks of the frames played since the fresh load, from the `from`th on, at most `count` of
// them, as JSON: [{"frame":F,"ms":MS,"kind":"weapon","text":"..."},...]; how many there are,
// and how many were made past the marks limit and not kept.
EMSCRIPTEN_KEEPALIVE const char* retinue_marks(double from, double count) {
    const auto size = [](double v) {
        return static_cast<std::size_t>(std::min<std::uint64_t>(whole(v), SIZE_MAX));
    };
    marks = session ? session->marks().json(size(from), size(count)) : std::string("[]");
    return marks.c_str();
}
EMSCRIPTEN_KEEPALIVE double retinue_marks_count() {
    return session ? static_cast<double>(session->marks().marks().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE double retinue_marks_dropped() {
    return session ? static_cast<double>(session->marks().dropped()) : 0;
}
// The frames the work begun has left to run; 0 once it is done.
EMSCRIPTEN_KEEPALIVE double retinue_work_left() {
    return session ? static_cast<double>(session->workLeft()) : 0;
}
// Ends the work begun at the frame it has reached, which the next retinue_work runs and shows.
EMSCRIPTEN_KEEPALIVE void retinue_cancel() {
    if (session) session->cancelWork();
}
EMSCRIPTEN_KEEPALIVE double retinue_trace_from() {
    return session ? static_cast<double>(session->traceFrom()) : 0;
}
// The next frame run keeps its calls.
EMSCRIPTEN_KEEPALIVE void retinue_keep_calls() {
    if (session) session->keepNextCalls();
}
// The calls of the last frame that kept them, as JSON; "" before the first.
EMSCRIPTEN_KEEPALIVE const char* retinue_calls() {
    return session ? session->callsJson().c_str() : "";
}
// The frames played since the fresh load, and the number of the one shown (-1 for none).
EMSCRIPTEN_KEEPALIVE double retinue_played() {
    return session ? static_cast<double>(session->played()) : 0;
}
EMSCRIPTEN_KEEPALIVE double retinue_shown() {
    return session ? static_cast<double>(session->shown()) : -1;
}
// What was played since the fresh load, as a scenario's text; its size in bytes, which a replay's
// file may hold NULs among.
EMSCRIPTEN_KEEPALIVE const char* retinue_scenario() {
    scenarioText = session ? session->scenario() : std::string();
    return scenarioText.c_str();
}
EMSCRIPTEN_KEEPALIVE double retinue_scenario_size() {
    return static_cast<double>(scenarioText.size());
}

// Memory the page asked for and couldn't get: the module stops as it does when it runs out.
EMSCRIPTEN_KEEPALIVE void retinue_out_of_memory() {
    outOfMemory();
}

// For the tests: the next frame run fails inside the module, running out of memory (`how` 1) or
// on a trap (2).
EMSCRIPTEN_KEEPALIVE void retinue_fail_in_next_frame(int how) {
    failing = std::make_unique<Failing>(how);
}

EMSCRIPTEN_KEEPALIVE int retinue_ended() {
    return session && session->ended() ? 1 : 0;
}
// A replay's end, in virtual milliseconds; 0 in live play.
EMSCRIPTEN_KEEPALIVE double retinue_end_ms() {
    return session ? static_cast<double>(session->endMs()) : 0;
}
EMSCRIPTEN_KEEPALIVE double retinue_elapsed() {
    return session ? static_cast<double>(session->host().elapsed()) : 0;
}
EMSCRIPTEN_KEEPALIVE double retinue_tick() {
    return session ? session->host().tick() : 0;
}
EMSCRIPTEN_KEEPALIVE int retinue_fault_count() {
    return session ? static_cast<int>(session->host().faults().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* retinue_screen() {
    return session ? session->screenJson().c_str() : "";
}
EMSCRIPTEN_KEEPALIVE double retinue_panel_version() {
    return session ? static_cast<double>(session->panelVersion()) : 0;
}
EMSCRIPTEN_KEEPALIVE const char* retinue_panel() {
    return session ? session->panelJson().c_str() : "";
}
// The world as `retinue-host run --world` writes it.
EMSCRIPTEN_KEEPALIVE const char* retinue_world() {
    world = session ? emu::worldJson(session->host().world()) : std::string();
    return world.c_str();
}

// The trace not yet taken: its size (the writer's buffer is handed over first), where it lies,
// and that the page has copied it.
EMSCRIPTEN_KEEPALIVE double retinue_trace_size() {
    return session ? static_cast<double>(session->traceBytes().size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const char* retinue_trace_data() {
    return session ? session->traceBytes().data() : "";
}
EMSCRIPTEN_KEEPALIVE void retinue_trace_taken() {
    if (session) session->traceBytes().clear();
}

}  // extern "C"

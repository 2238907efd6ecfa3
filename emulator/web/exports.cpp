// The module's door for the page: plain C functions over the one session the page plays. Texts
// go out as pointers to NUL-terminated JSON that stays valid until the next call of the same
// function; times go both ways as doubles, which JavaScript holds exactly up to 2^53.
//
// A function that runs a frame switches to the script's fiber and back, which unwinds and
// rewinds the call stack under asyncify: its return value would not reach the page, so it has
// none, and the page asks afterwards.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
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
std::string scenarioText;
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
    if (session) session->frame(whole(atMs));
}

// Up to `count` frames of a replay, as fast as they run; stops early at its end or once
// `traceBytes` of trace wait to be taken.
EMSCRIPTEN_KEEPALIVE void retinue_frames(double count, double traceBytes) {
    if (!session) return;
    for (double n = 0; n < count && !session->ended(); ++n) {
        session->frame();
        if (static_cast<double>(session->traceBytes().size()) >= traceBytes) break;
    }
}

// Shows frame `frame` of what was played (at most the newest), with its calls.
EMSCRIPTEN_KEEPALIVE void retinue_seek(double frame) {
    if (session) session->seek(whole(frame));
}
// From a fresh load, plays to frame `frame` untraced and shows it with its calls, as a link
// opens; the trace holds the frames from that one on.
EMSCRIPTEN_KEEPALIVE void retinue_open_at(double frame) {
    if (session) session->openAt(whole(frame));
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

EMSCRIPTEN_KEEPALIVE int retinue_ended() {
    return session && session->ended() ? 1 : 0;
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

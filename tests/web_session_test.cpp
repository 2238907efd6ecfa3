// The session the page plays, run natively: replays as retinue-host run plays them, live keys
// and the clock that follows the page, and the screen and world panel the page draws from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "cli/run.h"
#include "game/keys.h"
#include "game/menu_screen.h"
#include "host/linked_plugin.h"
#include "program.h"
#include "record/find.h"
#include "record/limits.h"
#include "record/marks.h"
#include "record/world_view.h"
#include "runtime/script_host.h"
#include "test_folder.h"
#include "web/web_session.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

emu::Scenario scenarioOf(const std::string& text) {
    emu::Scenario scenario;
    std::string error;
    EXPECT_TRUE(emu::readScenario(text, "test.keys", scenario, error)) << error;
    return scenario;
}

// A replay of a scenario's text, as the page starts one.
std::unique_ptr<emu::WebSession> replay(const std::string& text) {
    return std::make_unique<emu::WebSession>(scenarioOf(text), text);
}

// The whole trace of a replay, as the page takes it: a piece after every frame.
std::string replayTrace(const std::string& text) {
    const auto replayed = replay(text);
    emu::WebSession& session = *replayed;
    std::string trace;
    while (!session.ended()) {
        session.frame();
        trace += session.traceBytes();
        session.traceBytes().clear();
    }
    trace += session.traceBytes();
    return trace;
}

// Spawns two bodyguards of the first model, then gives the newest a pistol.
const char* const spawnTwoArmOne = R"(
at 0 tap END
at 400 tap NUMPAD5        # the spawn grid
at 800 tap NUMPAD5        # a spawn
at 1600 tap NUMPAD5       # another
at 2400 tap NUMPAD0       # the main menu
at 2800 tap NUMPAD2       # WEAPONS
at 3200 tap NUMPAD5
at 3600 tap NUMPAD2
at 3900 tap NUMPAD2
at 4200 tap NUMPAD2       # PISTOLS
at 4600 tap NUMPAD5
at 5000 tap NUMPAD5       # PISTOL, to the newest
end 5600
)";

struct ReplayCase {
    const char* name;
    std::string text;
};

class Replay : public ::testing::TestWithParam<ReplayCase> {};

// The trace `retinue-host run` writes of a scenario's text.
std::string runTrace(const std::string& text) {
    const TestFolder folder{"web-session"};
    const fs::path keys = folder.path / "s.keys", trace = folder.path / "s.jsonl";
    std::ofstream(keys) << text;
    std::ostringstream out, err;
    EXPECT_EQ(emu::runCommand({"run", keys.string(), "--trace", trace.string()},
                              emu::linkedPlugin(), out, err),
              0)
        << err.str();
    return program::read(trace);
}

// A replay's trace is the one retinue-host run writes, byte for byte: the same options, world
// lines and start tick, the same frames, and nothing of the page's own in it.
TEST_P(Replay, TracesAsRetinueHostRunDoes) {
    const std::string expected = runTrace(GetParam().text);
    const std::string traced = replayTrace(GetParam().text);
    EXPECT_GT(traced.size(), 10000u);
    EXPECT_TRUE(traced == expected) << "the replay's trace differs from retinue-host run's";
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, Replay,
    ::testing::Values(
        ReplayCase{"wrap", program::read(std::string(RETINUE_SOURCE_DIR) + "/scenarios/wrap.keys")},
        ReplayCase{"worldLines", std::string("player-position 10 20 3\nplayer-heading 90\n"
                                             "model-load-frames 7\nstart-tick 4294967000\n") +
                                     spawnTwoArmOne}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(WebSession, AReplayIgnoresLiveKeysAndStopsAtItsEnd) {
    const auto replayed = replay("end 100\n");
    emu::WebSession& session = *replayed;
    session.key(emu::vkEnd, true);
    for (int n = 0; n < 20; ++n)
        session.frame();
    EXPECT_TRUE(session.ended());
    EXPECT_EQ(session.host().elapsed(), 112u);  // seven 16 ms frames reach 100 ms
    // the plug-in reads End every frame, and never finds it down
    EXPECT_THAT(session.traceBytes(), HasSubstr(R"("vk":"END","down":false)"));
    EXPECT_THAT(session.traceBytes(), Not(HasSubstr(R"("vk":"END","down":true)")));
}

TEST(WebSession, LiveFramesStartWhenThePageRunsThem) {
    emu::WebSession session(1000);
    EXPECT_FALSE(session.ended());
    session.frame(0);
    EXPECT_EQ(session.host().elapsed(), 1u);  // a frame lasts a millisecond at least
    session.frame(40);
    EXPECT_EQ(session.host().elapsed(), 41u);
    EXPECT_EQ(session.host().tick(), 1041u);
    session.frame(30);  // a time already past: the next frame comes right after the last
    EXPECT_EQ(session.host().elapsed(), 42u);
    EXPECT_FALSE(session.ended());
}

// A key pressed and let go between two frames is held for one, so the plug-in sees it.
TEST(WebSession, ATapBetweenTwoFramesIsHeldForOne) {
    emu::WebSession session(12'345'678);
    session.frame(0);
    session.key(emu::vkEnd, true);
    session.key(emu::vkEnd, false);
    session.frame(16);
    // the idle loop reads End once a frame: down in the frame after the tap
    EXPECT_THAT(session.traceBytes(),
                HasSubstr(R"({"ev":"key","frame":1,"vk":"END","down":true})"));
    for (std::uint64_t at = 32; at < 400; at += 16)
        session.frame(at);
    EXPECT_THAT(session.screenJson(), HasSubstr("TOLVERANDISKEM")) << "End opened the menu";
}

// The active line of the menu on the screen.
std::string activeLine(const emu::Screen& screen) {
    for (const std::string& line : emu::menuTexts(screen))
        if (line.rfind("> ", 0) == 0) return line.substr(2);
    return "";
}

// A key held across frames is down until the page reports its release, however long.
TEST(WebSession, AHeldKeyWalksTheMenuUntilReleased) {
    emu::WebSession session(12'345'678);
    std::uint64_t at = 0;
    auto runTo = [&](std::uint64_t ms) {
        for (; at < ms; at += 16)
            session.frame(at);
    };
    session.key(emu::vkEnd, true);
    runTo(50);
    session.key(emu::vkEnd, false);
    runTo(400);
    ASSERT_EQ(activeLine(session.host().screen()), "SPAWN");

    session.key(emu::vkNumpad(2), true);
    runTo(800);  // moves at once, then every 150 ms
    const std::string held = activeLine(session.host().screen());
    EXPECT_THAT(held, Not(::testing::AnyOf("SPAWN", "WEAPONS"))) << "moved more than once";
    session.key(emu::vkNumpad(2), false);
    runTo(1400);
    EXPECT_EQ(activeLine(session.host().screen()), held) << "stopped once released";
}

TEST(WebSession, TheScreenIsTheLastFramesDrawsInOrder) {
    const auto replayed = replay("at 0 tap END\nend 400\n");
    emu::WebSession& session = *replayed;
    EXPECT_EQ(session.screenJson(), R"({"width":1280,"height":720,"draws":[]})");
    while (!session.ended())
        session.frame();
    const std::string& screen = session.screenJson();
    // the title: its text in font 1 at scale 0.5, white, then its red rectangle
    EXPECT_THAT(screen, HasSubstr(R"(,1,0.5,0,255,255,255,255,"TOLVERANDISKEM)"));
    EXPECT_THAT(screen, HasSubstr(",255,51,51,255],"));
    EXPECT_LT(screen.find("TOLVERANDISKEM"), screen.find("255,51,51,255"));
    // the active line: black text on white
    EXPECT_THAT(screen, HasSubstr(R"(0,0,0,0,255,"SPAWN)"));
}

// The panel is the view of the world, the newest ped marked as the one the menus act on, and
// the faults so far.
TEST(WebSession, ThePanelIsTheViewOfTheWorldWithThePedTheMenusActOn) {
    const auto replayed = replay(spawnTwoArmOne);
    emu::WebSession& session = *replayed;
    const std::uint64_t before = session.panelVersion();
    while (!session.ended())
        session.frame();
    EXPECT_GT(session.panelVersion(), before);

    const emu::World& world = session.host().world();
    ASSERT_EQ(world.peds.size(), 2u);
    const std::int32_t newer = world.peds.rbegin()->first;
    EXPECT_EQ(session.current(), newer);
    const emu::WorldView view = emu::worldView(world, newer);
    ASSERT_TRUE(view.peds[0].marked);
    const emu::PedLine& weapons = view.peds[0].lines.back();
    ASSERT_EQ(weapons.name, "weapons");
    EXPECT_EQ(weapons.text.line(), "weapons: PISTOL") << "the pistol went to the newest";
    // a replay's last frame keeps its calls, and with them the world before it: the same here
    const std::string json = emu::worldViewJson(view);
    EXPECT_EQ(session.panelJson(),
              "{\"world\":" + json + ",\"before\":" + json + ",\"faults\":[]}");
}

// The panel compares the frame shown with the world before it, when its calls are kept: the
// frame that spawns a ped has it in "world" and not in "before". A frame whose calls were not
// kept has nothing to compare with.
TEST(WebSession, ThePanelComparesAKeptFrameWithTheWorldBeforeIt) {
    const auto replayed = replay(spawnTwoArmOne);
    emu::WebSession& session = *replayed;
    const auto view = [&] {
        return emu::worldViewJson(emu::worldView(session.host().world(), session.current()));
    };
    std::uint64_t spawned = 0;  // the frame the first ped appears in
    std::string before;         // the view as that frame began
    while (!session.ended() && spawned == 0) {
        before = view();
        session.frame();
        if (!session.host().world().peds.empty()) spawned = session.host().frame() - 1;
    }
    ASSERT_NE(spawned, 0u);
    EXPECT_THAT(session.panelJson(), HasSubstr(R"(,"before":null,)")) << "no calls kept";

    session.seek(spawned);
    ASSERT_EQ(session.host().world().peds.size(), 1u);
    const std::string after = view();
    EXPECT_NE(after, before);
    EXPECT_EQ(session.panelJson(),
              "{\"world\":" + after + ",\"before\":" + before + ",\"faults\":[]}");
}

TEST(WebSession, DeletingTheCurrentPedLeavesNoneToActOn) {
    // DELETE is the main menu's sixth line: up twice from SPAWN, past DISMISS ALL
    const auto replayed = replay(R"(
at 0 tap END
at 400 tap NUMPAD5
at 800 tap NUMPAD5        # a spawn
at 1600 tap NUMPAD0
at 2000 tap NUMPAD8       # DISMISS ALL
at 2300 tap NUMPAD8       # DELETE
at 2700 tap NUMPAD5
end 3200
)");
    emu::WebSession& session = *replayed;
    std::int32_t spawned = 0;
    while (!session.ended()) {
        session.frame();
        if (spawned == 0) spawned = session.current();
    }
    EXPECT_NE(spawned, 0);
    EXPECT_TRUE(session.host().world().peds.empty());
    EXPECT_EQ(session.current(), 0);
    EXPECT_THAT(session.panelJson(), HasSubstr(R"("acting":"the menus act on no ped until)"));
}

// A fault the host catches reaches the panel, which the page shows above the screen.
TEST(WebSession, APluginFaultIsInThePanel) {
    emu::WebSession session(12'345'678);
    session.frame(0);
    const std::uint64_t before = session.panelVersion();
    nativePush64(1);  // a push with no call begun, as a misbehaving plug-in might
    EXPECT_GT(session.panelVersion(), before);
    EXPECT_THAT(session.panelJson(), HasSubstr(R"("faults":["nativePush64 without nativeInit"]})"));
}

// Live play with a browser's uneven frames, taps between two frames, keys held across many, and
// a look back at earlier frames on the way, saved as a scenario: retinue-host run plays it to
// the trace the page kept, byte for byte. Keys pressed while an earlier frame is shown change
// nothing, and frames shown again are not traced again.
TEST(WebSession, LivePlaySavedAsAScenarioRunsToTheSameTrace) {
    auto session = std::make_unique<emu::WebSession>(12'345'678);
    emu::WebSession& live = *session;
    std::string trace;
    const auto take = [&] {
        trace += live.traceBytes();
        live.traceBytes().clear();
    };
    std::uint64_t at = 0;
    int n = 0;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i, ++n) {
            at += n % 3 == 0 ? 16 : 17;
            if (n % 97 == 96) at += 230;  // a hitch
            live.frame(at);
            take();
        }
    };
    const auto tap = [&](std::int32_t vk, int held, int after) {
        live.key(vk, true);
        frames(held);
        live.key(vk, false);
        frames(after);
    };
    frames(5);
    tap(emu::vkEnd, 3, 30);         // the main menu
    tap(emu::vkNumpad(5), 0, 30);   // between two frames: the spawn grid
    tap(emu::vkNumpad(5), 2, 100);  // a spawn

    live.seek(40);
    EXPECT_EQ(live.shown(), 40);
    live.key(emu::vkNumpad(0), true);
    live.frame(at + 500);
    live.frame();
    live.key(emu::vkNumpad(0), false);
    EXPECT_EQ(live.shown(), 42);
    EXPECT_EQ(live.traceBytes(), "") << "frames played before are not traced again";
    live.seek(live.played() - 1);

    tap(emu::vkNumpad(2), 40, 20);  // held: the next pages
    tap(emu::vkNumpad(0), 1, 30);
    const std::string text = live.scenario();
    session.reset();  // one emulated host at a time
    // the first frame at 0, the next when the page ran it; a frame lasts until the next starts
    EXPECT_THAT(text, HasSubstr("\nframes 33 17 16 17x2 16 17x2 "));
    EXPECT_THAT(text, HasSubstr(" 246 17x2 "));
    EXPECT_THAT(text, HasSubstr("\nat 84 tap END\n")) << "pressed after the fifth frame";
    EXPECT_GT(trace.size(), 100000u);
    EXPECT_TRUE(runTrace(text) == trace) << text;
}

// A frame shown again, from a fresh load or from an earlier frame, is the frame as it was first
// played: its screen, its calls, the world and the ped the menus act on.
TEST(WebSession, SeekShowsAFrameAsPlayingToItDid) {
    const auto replayed = replay(spawnTwoArmOne);
    emu::WebSession& session = *replayed;
    struct Shown {
        std::string screen, calls, panel;
        std::int32_t current;
    };
    const std::vector<std::uint64_t> picked = {10, 60, 120, 200, 349};
    std::map<std::uint64_t, Shown> first;
    while (!session.ended()) {
        const std::uint64_t frame = session.host().frame();
        const bool pick = std::find(picked.begin(), picked.end(), frame) != picked.end();
        if (pick) session.keepNextCalls();
        session.frame();
        if (pick)
            first[frame] = {session.screenJson(), session.callsJson(), session.panelJson(),
                            session.current()};
    }
    ASSERT_EQ(session.played(), 350u);
    ASSERT_EQ(first.size(), picked.size());
    EXPECT_NE(first[349].current, 0) << "a ped to act on by the end";
    session.traceBytes().clear();

    for (const std::uint64_t frame : {200, 10, 349, 60, 120, 121}) {
        session.seek(frame);
        ASSERT_EQ(session.shown(), static_cast<std::int64_t>(frame));
        if (frame == 121) break;  // one on from the frame shown
        const Shown& was = first[frame];
        EXPECT_EQ(session.screenJson(), was.screen) << frame;
        EXPECT_EQ(session.callsJson(), was.calls) << frame;
        EXPECT_EQ(session.panelJson(), was.panel) << frame;
        EXPECT_EQ(session.current(), was.current) << frame;
    }
    EXPECT_THAT(session.callsJson(), HasSubstr(R"({"frame":121,)"));
    session.seek(100000);
    EXPECT_EQ(session.shown(), 349) << "no further than what was played";
    EXPECT_TRUE(session.ended());
    EXPECT_EQ(session.traceBytes(), "") << "each frame is traced once";
}

// A link opens on its frame with the frames before it run untraced: the frame as a replay shows
// it, and the trace from that frame on, the same bytes as the whole replay's from there.
TEST(WebSession, ALinkOpensOnItsFrameTracedFromThereOn) {
    std::string whole, screen, calls, panel;
    {
        const auto replayed = replay(spawnTwoArmOne);
        emu::WebSession& session = *replayed;
        while (!session.ended()) {
            if (session.host().frame() == 300) session.keepNextCalls();
            session.frame();
            if (session.shown() == 300)
                std::tie(screen, calls, panel) =
                    std::tuple(session.screenJson(), session.callsJson(), session.panelJson());
        }
        whole = session.traceBytes();
    }
    const auto opened = replay(spawnTwoArmOne);
    emu::WebSession& session = *opened;
    session.openAt(300);
    EXPECT_EQ(session.shown(), 300);
    EXPECT_EQ(session.traceFrom(), 300u);
    EXPECT_EQ(session.screenJson(), screen);
    EXPECT_EQ(session.callsJson(), calls);
    EXPECT_EQ(session.panelJson(), panel) << "the world, and the ped the menus act on";
    while (!session.ended())
        session.frame();
    const std::size_t from = whole.find(R"({"ev":"frame","frame":300,)");
    ASSERT_NE(from, std::string::npos);
    EXPECT_TRUE(session.traceBytes() == whole.substr(from));
}

// A link's frame past a replay's end opens on its last frame, which its trace holds, as the
// whole replay traces it.
TEST(WebSession, ALinkPastTheEndOpensOnTheLastFrameTracedThere) {
    const std::string whole = replayTrace(spawnTwoArmOne);
    const auto opened = replay(spawnTwoArmOne);
    emu::WebSession& session = *opened;
    session.openAt(5000);
    EXPECT_TRUE(session.ended());
    const std::int64_t last = session.shown();
    EXPECT_EQ(last, 349);  // 350 frames of 16 ms reach 5600 ms
    EXPECT_EQ(session.traceFrom(), 349u);
    EXPECT_THAT(session.callsJson(), HasSubstr(R"({"frame":349,)"));
    const std::size_t from = whole.find(R"({"ev":"frame","frame":349,)");
    ASSERT_NE(from, std::string::npos);
    EXPECT_TRUE(session.traceBytes() == whole.substr(from));
}

// Long work run a slice at a time ends as it does run whole: a seek back from a fresh load, one
// on, and a link opened, each to the same frame, screen, calls, world and trace, with no slice
// running more frames than it was given.
TEST(WebSession, LongWorkInSlicesEndsAsItDoesWhole) {
    struct Shown {
        std::int64_t frame;
        std::string screen, calls, panel, trace;
        bool operator==(const Shown&) const = default;
    };
    const auto look = [](emu::WebSession& s) {
        Shown shown{s.shown(), s.screenJson(), s.callsJson(), s.panelJson(), s.traceBytes()};
        s.traceBytes().clear();
        return shown;
    };
    const auto played = [] {
        auto session = replay(spawnTwoArmOne);
        while (!session->ended())
            session->frame();
        session->traceBytes().clear();
        return session;
    };
    struct Work {
        const char* name;
        std::function<void(emu::WebSession&)> begin, whole;
    };
    const Work works[] = {
        {"a seek back", [](auto& s) { s.beginGoTo(200, false, 0); }, [](auto& s) { s.seek(200); }},
        {"a seek on",
         [](auto& s) {
             s.seek(100);
             s.beginGoTo(300, false, 0);
         },
         [](auto& s) {
             s.seek(100);
             s.seek(300);
         }},
        {"a link", [](auto& s) { s.beginOpenAt(250); }, [](auto& s) { s.openAt(250); }},
    };
    for (const Work& w : works) {
        SCOPED_TRACE(w.name);
        const bool link = w.name == std::string("a link");
        auto wholeSession = link ? replay(spawnTwoArmOne) : played();
        w.whole(*wholeSession);
        const Shown expected = look(*wholeSession);
        wholeSession.reset();  // one emulated host at a time

        auto sliced = link ? replay(spawnTwoArmOne) : played();
        w.begin(*sliced);
        std::uint64_t left = sliced->workLeft();
        ASSERT_GT(left, 7u);
        while (sliced->workLeft() > 0) {
            const std::uint64_t before = sliced->host().frame();
            sliced->work(7);
            EXPECT_LE(sliced->host().frame() - before, 7u);
            EXPECT_LT(sliced->workLeft(), left) << "each slice runs frames";
            left = sliced->workLeft();
        }
        EXPECT_TRUE(look(*sliced) == expected) << "frame " << expected.frame;
        EXPECT_EQ(sliced->traceFrom(), link ? 250u : 0u);
    }
}

// Cancelled, long work stops on the frame it has reached, shown with its calls: a seek, and a
// link, which is then traced from that frame on, as the whole replay traces it.
TEST(WebSession, CancelledWorkStopsOnTheFrameReached) {
    std::string whole;
    {
        const auto replayed = replay(spawnTwoArmOne);
        while (!replayed->ended())
            replayed->frame();
        whole = replayed->traceBytes();
        replayed->traceBytes().clear();
        replayed->beginGoTo(300, false, 0);
        replayed->work(40);
        replayed->cancelWork();
        EXPECT_EQ(replayed->workLeft(), 1u) << "the frame reached is left";
        replayed->work(100);
        EXPECT_EQ(replayed->shown(), 40);
        EXPECT_THAT(replayed->callsJson(), HasSubstr(R"({"frame":40,)"));
        EXPECT_EQ(replayed->traceBytes(), "") << "frames played before are not traced again";
    }
    const auto opened = replay(spawnTwoArmOne);
    opened->beginOpenAt(300);
    opened->work(120);
    opened->cancelWork();
    opened->work(100);
    EXPECT_EQ(opened->workLeft(), 0u);
    EXPECT_EQ(opened->shown(), 120);
    EXPECT_EQ(opened->traceFrom(), 120u);
    EXPECT_THAT(opened->callsJson(), HasSubstr(R"({"frame":120,)"));
    while (!opened->ended())
        opened->frame();
    const std::size_t from = whole.find(R"({"ev":"frame","frame":120,)");
    ASSERT_NE(from, std::string::npos);
    EXPECT_TRUE(opened->traceBytes() == whole.substr(from));
}

// A step past the newest frame plays new frames, live ones a step apart, a slice at a time, and
// a slice stops once its trace waits to be taken: the page takes it, piece by piece, and never
// holds the whole. What was played so replays natively to the pieces joined.
TEST(WebSession, AStepOnwardPlaysNewFramesTracedAPieceAtATime) {
    auto session = std::make_unique<emu::WebSession>(12'345'678);
    emu::WebSession& live = *session;
    live.key(emu::vkEnd, true);
    live.frame(0);
    live.key(emu::vkEnd, false);
    live.beginGoTo(1500, true, 16);  // the menu opens on the way
    std::string trace;
    std::size_t largest = 0;
    while (live.workLeft() > 0) {
        live.work(UINT64_MAX, 64 << 10);
        largest = std::max(largest, live.traceBytes().size());
        trace += live.traceBytes();
        live.traceBytes().clear();
    }
    EXPECT_EQ(live.shown(), 1500);
    EXPECT_EQ(live.played(), 1501u);
    EXPECT_EQ(live.host().elapsed(), 1500u * 16 + 1) << "frames a step apart";
    EXPECT_THAT(live.callsJson(), HasSubstr(R"({"frame":1500,)"));
    EXPECT_LT(largest, 128u << 10) << "a slice stops once its trace waits";
    EXPECT_GT(trace.size(), 4u * largest);
    const std::string text = live.scenario();
    session.reset();
    EXPECT_TRUE(runTrace(text) == trace) << text;
}

// A replay steps on to its end and no further, showing its last frame with its calls; once
// there, a step past it is a seek to it.
TEST(WebSession, AReplayStepsOnToItsEndAndNoFurther) {
    const auto replayed = replay("at 0 tap END\nend 400\n");
    replayed->beginGoTo(1000, true, 16);
    while (replayed->workLeft() > 0)
        replayed->work(3);
    EXPECT_TRUE(replayed->ended());
    EXPECT_EQ(replayed->shown(), 24);  // 25 frames of 16 ms reach 400 ms
    EXPECT_THAT(replayed->callsJson(), HasSubstr(R"({"frame":24,)"));
    replayed->seek(10);
    replayed->beginGoTo(1000, true, 16);
    while (replayed->workLeft() > 0)
        replayed->work(3);
    EXPECT_EQ(replayed->shown(), 24);
    EXPECT_EQ(replayed->played(), 25u);
    EXPECT_THAT(replayed->callsJson(), HasSubstr(R"({"frame":24,)"));
}

// ---- marks and finds

// The marks of a scenario's text played straight through on a host of its own.
std::string marksPlayedThrough(const std::string& text) {
    const emu::Scenario scenario = scenarioOf(text);
    emu::Host host(emu::Options{}, emu::linkedPlugin());
    emu::schedule(scenario, host);
    emu::Marks marks(SIZE_MAX);
    marks.loaded(host);
    while (host.elapsed() < scenario.endMs)
        marks.run(host);
    return marks.json();
}

// Each frame is marked once, when it is first played: a seek back that loads the plug-in afresh
// and runs the frames again marks none of them twice, and a link marks the frames it runs
// untraced.
TEST(WebSession, MarksEachFrameOnceAsItIsFirstPlayed) {
    const std::string expected = marksPlayedThrough(spawnTwoArmOne);
    ASSERT_THAT(expected, HasSubstr(R"("kind":"spawn")"));
    ASSERT_THAT(expected, HasSubstr(R"("kind":"weapon")"));
    {
        const auto replayed = replay(spawnTwoArmOne);
        emu::WebSession& session = *replayed;
        for (int n = 0; n < 200; ++n)
            session.frame();
        session.seek(50);
        session.seek(150);
        session.beginGoTo(1000, true, 16);  // on past the newest, to the replay's end
        while (session.workLeft() > 0)
            session.work(64);
        session.seek(10);
        EXPECT_EQ(session.marks().json(), expected);
    }
    const auto opened = replay(spawnTwoArmOne);
    opened->openAt(300);
    while (!opened->ended())
        opened->frame();
    EXPECT_EQ(opened->marks().json(), expected) << "a link's untraced frames are marked too";
}

// The frames of a scenario's text whose listed calls hold `text`, matched as each frame runs.
std::set<std::int64_t> framesHolding(const std::string& scenarioText, const std::string& text) {
    const emu::Scenario scenario = scenarioOf(scenarioText);
    emu::Host host(emu::Options{}, emu::linkedPlugin());
    emu::schedule(scenario, host);
    emu::FrameMatch match(text);
    std::set<std::int64_t> frames;
    while (host.elapsed() < scenario.endMs) {
        const auto frame = static_cast<std::int64_t>(host.frame());
        match.begin(host);
        host.attach(match);
        host.runFrame();
        host.detach(match);
        if (match.end(host)) frames.insert(frame);
    }
    return frames;
}

// A find run as the page runs it, a few frames a slice: the frame found, or -1. The count of
// frames left, which the page's progress follows, never rises.
std::int64_t findIn(emu::WebSession& session, const std::string& text, std::int64_t from,
                    int direction) {
    EXPECT_EQ(session.beginFind(text, from, direction), nullptr);
    std::uint64_t left = session.workLeft();
    while (session.workLeft() > 0) {
        session.work(5);
        EXPECT_LE(session.workLeft(), left);
        left = session.workLeft();
    }
    return session.found();
}

// Forwards from before the first frame, and backwards from past the last, a find goes to each
// frame that holds the text, shown with the lines that hold it highlighted.
TEST(WebSession, AFindGoesToEachFrameHoldingItsTextEitherWay) {
    for (const std::string text : {"ped_create", "NUMPAD2) = down", "Weapon_Give"}) {
        SCOPED_TRACE(text);
        const std::set<std::int64_t> holding = framesHolding(spawnTwoArmOne, text);
        ASSERT_FALSE(holding.empty());
        const auto replayed = replay(spawnTwoArmOne);
        emu::WebSession& session = *replayed;
        while (!session.ended())
            session.frame();
        session.traceBytes().clear();
        std::vector<std::int64_t> forwards, backwards;
        for (std::int64_t at = -1; (at = findIn(session, text, at, 1)) >= 0;) {
            forwards.push_back(at);
            EXPECT_EQ(session.shown(), at);
            EXPECT_THAT(session.callsJson(), HasSubstr(R"({"frame":)" + std::to_string(at) + ","));
            EXPECT_THAT(session.callsJson(), HasSubstr(R"("found":true)"));
        }
        EXPECT_EQ(session.shown(), *holding.rbegin()) << "nothing moves when none is found";
        for (std::int64_t at = 1000; (at = findIn(session, text, at, -1)) >= 0;) {
            backwards.insert(backwards.begin(), at);
            EXPECT_EQ(session.shown(), at);
        }
        EXPECT_EQ(session.shown(), *holding.begin());
        EXPECT_EQ(forwards, std::vector<std::int64_t>(holding.begin(), holding.end()));
        EXPECT_EQ(backwards, forwards);
        EXPECT_EQ(session.traceBytes().size(), 0u) << "nothing played anew";
    }
}

// Not found, the frame shown stands, its calls listed as before; cancelled, a find stops on the
// frame it has reached, shown with its calls, and has found nothing.
TEST(WebSession, AFindNotFoundMovesNothingAndCancelledStopsWhereItIs) {
    const auto replayed = replay(spawnTwoArmOne);
    emu::WebSession& session = *replayed;
    while (!session.ended())
        session.frame();
    session.seek(200);
    const std::string screen = session.screenJson(), panel = session.panelJson();
    for (const int direction : {1, -1}) {
        EXPECT_EQ(findIn(session, "no line says this", 200, direction), -1);
        EXPECT_EQ(session.shown(), 200);
        EXPECT_THAT(session.callsJson(), HasSubstr(R"({"frame":200,)"));
        EXPECT_EQ(session.screenJson(), screen);
        EXPECT_EQ(session.panelJson(), panel);
    }
    // every frame reads the clock
    EXPECT_EQ(findIn(session, "GetTickCount", 200, 1), 201);
    EXPECT_EQ(findIn(session, "GetTickCount", 201, -1), 200);

    ASSERT_EQ(session.beginFind("no line says this", 10, 1), nullptr);
    session.work(40);
    session.cancelWork();
    session.work(100);
    EXPECT_EQ(session.workLeft(), 0u);
    EXPECT_EQ(session.found(), -1);
    EXPECT_GT(session.shown(), 10);
    EXPECT_THAT(session.callsJson(),
                HasSubstr(R"({"frame":)" + std::to_string(session.shown()) + ","));
}

// Cancelled at any point, on its way to the frame it found from a fresh load too, a find has
// found nothing and stands where its search reached: going forward, never before the frame it
// looked from, going back, never past it; shown with its calls.
TEST(WebSession, ACancelledFindNeverStandsBehindWhereItBegan) {
    const std::set<std::int64_t> gives = framesHolding(spawnTwoArmOne, "weapon_give");
    const std::set<std::int64_t> spawns = framesHolding(spawnTwoArmOne, "ped_create");
    const auto replayed = replay(spawnTwoArmOne);
    emu::WebSession& session = *replayed;
    while (!session.ended())
        session.frame();
    ASSERT_GT(*gives.begin(), 250);
    ASSERT_LT(*spawns.rbegin(), 150);
    struct Case {
        const char* text;
        int direction;
        std::int64_t found;
    };
    for (const Case& c :
         {Case{"weapon_give", 1, *gives.begin()}, Case{"ped_create", -1, *spawns.rbegin()}}) {
        SCOPED_TRACE(c.text);
        const std::int64_t from = 200;
        session.seek(from);
        ASSERT_EQ(findIn(session, c.text, from, c.direction), c.found);
        std::uint64_t frames = 0;  // the frames the whole find works through
        session.seek(from);
        ASSERT_EQ(session.beginFind(c.text, from, c.direction), nullptr);
        for (; session.workLeft() > 0; ++frames)
            session.work(1);
        for (std::uint64_t at = 0; at < frames; at += 25) {
            SCOPED_TRACE(at);
            session.seek(from);
            ASSERT_EQ(session.beginFind(c.text, from, c.direction), nullptr);
            for (std::uint64_t n = 0; n < at && session.workLeft() > 0; ++n)
                session.work(1);
            while (session.workLeft() > 0) {
                session.cancelWork();  // as the page does, before each slice
                session.work(1);
            }
            EXPECT_EQ(session.found(), -1);
            if (c.direction > 0)
                EXPECT_GE(session.shown(), from);
            else
                EXPECT_LE(session.shown(), from);
            EXPECT_THAT(session.callsJson(),
                        HasSubstr(R"({"frame":)" + std::to_string(session.shown()) + ","));
        }
    }
}

TEST(WebSession, AFindTakesAnyTextUpToItsLimit) {
    const auto replayed = replay("at 0 tap END\nend 400\n");
    emu::WebSession& session = *replayed;
    while (!session.ended())
        session.frame();
    EXPECT_STREQ(session.beginFind("", 0, 1), "there is nothing to find");
    const std::string most(emu::limits::findTextBytes.value, 'a');
    EXPECT_EQ(session.beginFind(most + "a", 0, 1), emu::refusal(emu::limits::findTextBytes));
    EXPECT_EQ(session.workLeft(), 0u) << "refused, it begins nothing";
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    for (const std::string& text : {most, everyByte, std::string(1, '\0')})
        EXPECT_EQ(findIn(session, text, -1, 1), -1);
    EXPECT_EQ(session.shown(), 24);
}

TEST(WebSession, AScenarioItCantReadIsToldByFileAndLine) {
    emu::Scenario scenario;
    std::string error;
    EXPECT_FALSE(
        emu::readScenario("at 0 tap END\nat 100 tap NUMPAD11\n", "mine.keys", scenario, error));
    EXPECT_EQ(error, "mine.keys:2: unknown key 'NUMPAD11'");
}

}  // namespace

// Scenarios as the page saves them: frames of lengths that vary, read line by line and refused
// where they can't be meant, and a scenario written back as text that plays the same.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/keys.h"
#include "host/linked_plugin.h"
#include "play.h"
#include "record/scenario.h"
#include "record/trace.h"

namespace {

struct BadLine {
    const char* name;
    std::string text;
    int line;
    std::string why;
};

class BadFrames : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadFrames, AreRefusedWithTheirLineAndWhy) {
    try {
        emu::parseScenario(GetParam().text);
        FAIL() << "taken: " << GetParam().text;
    } catch (const emu::ScenarioError& e) {
        EXPECT_EQ(e.line, GetParam().line);
        EXPECT_EQ(e.what(), GetParam().why);
    }
}

const std::string notFrames = " is not frames: MS or MSxCOUNT, each a whole number of 1 or more";

INSTANTIATE_TEST_SUITE_P(
    Table, BadFrames,
    ::testing::Values(
        BadLine{"NoLengths", "frames\nend 10\n", 1, "expected 'frames MS[xCOUNT]...'"},
        BadLine{"ZeroLength", "end 10\nframes 16 0\n", 2, "'0'" + notFrames},
        BadLine{"ZeroCount", "frames 16x0\nend 10\n", 1, "'16x0'" + notFrames},
        BadLine{"NoCount", "frames 16x\nend 10\n", 1, "'16x'" + notFrames},
        BadLine{"NoLength", "frames x3\nend 10\n", 1, "'x3'" + notFrames},
        BadLine{"Negative", "frames -1\nend 10\n", 1, "'-1'" + notFrames},
        BadLine{"Fraction", "frames 16.5\nend 10\n", 1, "'16.5'" + notFrames},
        BadLine{"TwoCounts", "frames 16x2x3\nend 10\n", 1, "'16x2x3'" + notFrames},
        BadLine{"LengthPast32Bits", "frames 4294967296\nend 10\n", 1,
                "'4294967296' is out of range: a frame's length in ms is at most 4294967295"},
        BadLine{"CountPast64Bits", "frames 16x18446744073709551616\nend 10\n", 1,
                "'18446744073709551616' is out of range: a count of frames is at most "
                "18446744073709551615"},
        BadLine{"LaterWord", "# live\nframes 16 17x2 soon\nend 10\n", 2, "'soon'" + notFrames}),
    CaseName());

// Frame lengths as the host plays them: the listed ones in turn, then the host's own.
TEST(Frames, LastTheirLengthsInTurnThenTheHostsOwn) {
    const emu::Scenario s =
        emu::parseScenario("frames 1 5x2\nat 3 tap END 1\nframes 20\nend 100\n");
    emu::Options options;
    options.frameMs = 16;
    emu::Host host(options, emu::linkedPlugin());
    emu::schedule(s, host);
    std::vector<std::uint64_t> starts;
    while (host.elapsed() < s.endMs) {
        starts.push_back(host.elapsed());
        host.runFrame();
    }
    EXPECT_THAT(starts, ::testing::ElementsAre(0, 1, 6, 11, 31, 47, 63, 79, 95));
    EXPECT_EQ(host.frameLength(), 16u);
}

// The trace of a scenario, played as `retinue-host run` plays it.
std::string traceOf(const emu::Scenario& s) {
    emu::StringOutput out;
    emu::TraceWriter writer(out);
    emu::Options options;
    if (s.startTick) options.startTick = *s.startTick;
    emu::Host host(options, emu::linkedPlugin(), &writer);
    emu::schedule(s, host);
    while (host.elapsed() < s.endMs)
        host.runFrame();
    writer.flush();
    return out.text;
}

struct Written {
    const char* name;
    std::string text;
};

class WrittenBack : public ::testing::TestWithParam<Written> {};

// Written back and read again, a scenario plays to the same trace, and writes the same text.
TEST_P(WrittenBack, PlaysTheSame) {
    const emu::Scenario s = emu::parseScenario(GetParam().text);
    const std::string text = emu::scenarioText(s);
    const emu::Scenario again = emu::parseScenario(text);
    EXPECT_EQ(emu::scenarioText(again), text);
    EXPECT_TRUE(traceOf(again) == traceOf(s)) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WrittenBack,
    ::testing::Values(
        Written{"Taps", "at 0 tap END\nat 400 tap NUMPAD5 300\nat 900 tap NUMPAD2 50\nend 1500\n"},
        // a key down again before it is up, and a release at the time of a press: each key's
        // changes at one time keep their order
        Written{"DownTwiceThenUp",
                "at 0 down END\nat 30 down END\nat 60 up END\nat 60 down END\nat 61 up END\n"
                "end 800\n"},
        Written{"OutOfTimeOrder",
                "at 500 tap NUMPAD5\nat 100 down END\nat 50 down END\n"
                "at 100 up END\nend 900\n"},
        Written{"OthersBetween",
                "at 0 down END\nat 10 down NUMPAD2\nat 20 up END\nat 20 up NUMPAD2\n"
                "at 20 down 0x41\nat 25 up 0x41\nend 400\n"},
        Written{"LiveFrames",
                "start-tick 4294967000\nframes 16 17 17 16x3 1 250 17x2\nframes 16\n"
                "at 1 down END\nat 34 up END\nat 50 tap NUMPAD0 1\nend 700\n"},
        Written{"WorldLines",
                "model-missing a_c_boar\nmodel-invalid a_c_cow\n"
                "model-load-never a_c_deer\nmodel-load-frames 5\n"
                "player-position 10.5 -20 3e-05\nplayer-heading 90\n"
                "at 0 tap END\nat 400 tap NUMPAD5\nat 800 tap NUMPAD5\nend 2000\n"}),
    CaseName());

TEST(ScenarioText, WritesTapsAndRunsOfFrames) {
    emu::Scenario s;
    s.keys = {{0, emu::vkEnd, true},        {50, emu::vkEnd, false},        // a tap of 50 ms
              {60, emu::vkNumpad(2), true}, {61, emu::vkNumpad(2), false},  // of 1 ms
              {70, emu::vkBack, false},                                     // an up alone
              {80, emu::vkBack, true}};                                     // a down never let go
    s.frames = {{16, 1}, {16, 2}, {17, 1}, {1, 1}};
    s.endMs = 100;
    EXPECT_EQ(emu::scenarioText(s),
              "frames 16x3 17 1\n"
              "at 0 tap END\nat 60 tap NUMPAD2 1\nat 70 up BACK\nat 80 down BACK\nend 100\n");
}

}  // namespace

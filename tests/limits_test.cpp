// Every limit a scenario is read under, at its value and one past it, as each reader meets it:
// the parser, `retinue-host run` and the page's reader; and those of run's pictures. And what a
// scenario holds takes memory by what it means, not by how many words spell it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "game/natives.h"
#include "host/linked_plugin.h"
#include "limit_edges.h"
#include "program.h"
#include "record/limits.h"
#include "record/scenario.h"
#include "test_folder.h"
#include "test_plugin.h"
#include "web/web_session.h"

namespace {

using limit_edges::Edge;

class Limits : public ::testing::TestWithParam<Edge> {
  protected:
    const TestFolder folder{"limits"};

    // retinue-host run NAME in the folder, which holds TEXT as NAME; frames as long as they may
    // be, so that a scenario at the longest end runs in a few hundred frames
    program::Ran run(const std::string& name, const std::string& text) {
        folder.write(name, text);
        return program::run({"run", name, "--frame-ms", "4294967295"}, folder.path / "scratch", "",
                            program::inFolder(folder.path.string()));
    }
};

TEST_P(Limits, AtItsValueEveryReaderTakesTheScenario) {
    const Edge& edge = GetParam();
    const std::string name = limit_edges::fileName(edge, false);
    const std::string text = edge.text(false);
    emu::Scenario scenario;
    std::string error;
    EXPECT_TRUE(emu::readScenario(text, name, scenario, error)) << error;
    const program::Ran ran = run(name, text);
    EXPECT_EQ(ran.status, 0) << ran.err;
}

TEST_P(Limits, OnePastItEveryReaderRefusesTheScenarioWithTheLimitsLine) {
    const Edge& edge = GetParam();
    const std::string name = limit_edges::fileName(edge, true);
    const std::string text = edge.text(true);
    // built by appending: GCC 12 at -O3 warns, wrongly, of an overlapping copy in ":" + string
    std::string line = name;
    if (edge.pastLine != 0) (line += ':') += std::to_string(edge.pastLine);
    (line += ": ") += emu::refusal(edge.limit);
    emu::Scenario scenario;
    std::string error;
    EXPECT_FALSE(emu::readScenario(text, name, scenario, error));
    EXPECT_EQ(error, line) << "the page's reader";
    const program::Ran ran = run(name, text);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err, "retinue-host: " + line + "\n") << "retinue-host run";
}

INSTANTIATE_TEST_SUITE_P(Table, Limits, ::testing::ValuesIn(limit_edges::edges),
                         [](const ::testing::TestParamInfo<Edge>& edge) {
                             std::string name(edge.param.limit.name);
                             name += edge.param.variant;
                             std::erase(name, '-');
                             return name;
                         });

TEST(Limits, RefusalsNameTheirValue) {
    EXPECT_EQ(emu::refusal(emu::limits::scenarioBytes), "larger than the 64 MB a scenario may be");
    EXPECT_EQ(emu::refusal(emu::limits::lineBytes), "longer than the 1 MB a line may be");
    EXPECT_EQ(emu::refusal(emu::limits::endMs),
              "an end past the 1000000000000 ms a scenario may last");
}

// The page takes the table as JSON, every limit with its value and its line.
TEST(Limits, ThePageTakesEveryLimitAsJson) {
    const std::string json = emu::limitsJson();
    EXPECT_THAT(json,
                ::testing::StartsWith(R"({"scenario-bytes":{"value":67108864,)"
                                      R"("refusal":"larger than the 64 MB a scenario may be"},)"));
    EXPECT_THAT(json,
                ::testing::EndsWith(R"("find-text-bytes":{"value":65536,)"
                                    R"("refusal":"longer than the 64 KB a find's text may be"}})"));
    std::size_t rows = 0;
    for (std::size_t at = 0; (at = json.find("\"refusal\":", at)) != std::string::npos; ++at)
        ++rows;
    EXPECT_EQ(rows, emu::limits::all.size());
}

// A file larger than a scenario may be is refused by its size: one of a terabyte, with nothing
// in it, would take the host minutes and all the machine's memory to read.
TEST(Limits, AFileTooLargeIsRefusedBeforeItIsRead) {
    const TestFolder folder("limits");
    const std::string path = folder.file("huge.keys");
    std::ofstream(path).close();
    std::filesystem::resize_file(path, std::uintmax_t{1} << 40);  // sparse: it takes no disk
    const pid_t host =
        program::start({"run", path}, "/dev/null", folder.file("out"), folder.file("err"));
    EXPECT_EQ(program::waitAtMost(host, 30), 2);
    EXPECT_EQ(program::read(folder.file("err")),
              "retinue-host: " + path + ": " + emu::refusal(emu::limits::scenarioBytes) + "\n");
}

// Standard input has no size to tell beforehand: it is read no further than the limit.
TEST(Limits, StandardInputIsReadNoFurtherThanAScenarioMayBe) {
    const TestFolder folder("limits");
    const program::Ran ran =
        program::run({"run", "-"}, folder.path, "",
                     program::withInput(limit_edges::scenarioOfSize(/*isPast=*/true)));
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err,
              "retinue-host: standard input: " + emu::refusal(emu::limits::scenarioBytes) + "\n");
}

// Frames of one length in a row are one run however they are listed, so a scenario's frames take
// memory by its runs: more frames of one length than the runs it may list are one entry.
TEST(Limits, FramesOfOneLengthInARowAreOneRun) {
    const std::uint64_t frames = emu::limits::frameRuns.value + 1;
    std::string text;
    for (std::uint64_t i = 0; i < frames; ++i)
        text += i % 100'000 == 0 ? (i == 0 ? "frames 1" : "\nframes 1") : " 1";
    const emu::Scenario many = emu::parseScenario(text + "\nend 10\n");
    ASSERT_EQ(many.frames.size(), 1u);
    EXPECT_EQ(many.frames[0].count, frames);

    const emu::Scenario s = emu::parseScenario("frames 16 16x2\nframes 16 17 17 16\nend 10\n");
    ASSERT_EQ(s.frames.size(), 3u);
    EXPECT_EQ(s.frames[0].count, 4u);
    EXPECT_EQ(s.frames[1].count, 2u);
    EXPECT_EQ(s.frames[2].count, 1u);
}

// A model named again sets nothing more, and is held once.
TEST(Limits, AModelNamedAgainIsHeldOnce) {
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "model-missing a_c_boar\nmodel-invalid a_c_cow\n";
    const emu::Scenario s = emu::parseScenario(text + "end 10\n");
    EXPECT_THAT(s.world.missingModels, ::testing::ElementsAre("a_c_boar"));
    EXPECT_THAT(s.world.invalidModels, ::testing::ElementsAre("a_c_cow"));
}

// ---- run's pictures: each held to its limits before anything is drawn

// A script that draws a rectangle on the left half of the screen, then on the right, frame after
// frame: every frame shows other than the one before, so an animation takes each one.
void everyFrameAnew() {
    for (int frame = 0;; ++frame) {
        const float x = frame % 2 == 0 ? 0.25f : 0.75f;
        call("draw_rect", {emu::bitsOfFloat(x), emu::bitsOfFloat(0.5f), emu::bitsOfFloat(0.5f),
                           emu::bitsOfFloat(1.0f), 255, 51, 51, 255});
        scriptWait(0);
    }
}

class PictureLimits : public ::testing::Test {
  protected:
    const TestFolder folder{"picture-limits"};

    // retinue-host run of a scenario that ends at `endMs`, with `args`, as `plugin` plays it.
    int run(std::uint64_t endMs, std::vector<std::string> args, const emu::Plugin& plugin) {
        const std::string scenario =
            folder.write("s.keys", "at 0 tap END\nend " + std::to_string(endMs) + "\n");
        args.insert(args.begin(), {"run", scenario});
        out.str(""), err.str("");
        return emu::runCommand(args, plugin, out, err);
    }

    std::ostringstream out, err;
};

// The width and height a PNG's header gives.
std::string pngSize(const std::string& png) {
    if (png.size() < 24) return "no PNG";
    auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            v = v << 8 | static_cast<unsigned char>(png[i]);
        return std::to_string(v);
    };
    return word(16) + "x" + word(20);
}

TEST_F(PictureLimits, APictureOfThePixelsItMayHaveIsDrawn) {
    static_assert(emu::limits::picturePixels.value == 7680 * 4320);
    const std::string png = folder.file("p.png");
    ASSERT_EQ(run(100, {"--png", png + "@50", "--screen", "7680x4320"}, emu::linkedPlugin()), 0)
        << err.str();
    EXPECT_EQ(pngSize(program::read(png)), "7680x4320");
}

// Past it, a picture or an animation is refused before the run, and nothing is written: 4 pixels
// past, the least two sides make, as a 32767-pixel side alone is taken.
TEST_F(PictureLimits, OnePastThePixelsAPictureMayHaveIsRefusedBeforeTheRun) {
    static_assert(1202 * 27602 == emu::limits::picturePixels.value + 4);
    for (const std::string option : {"--png", "--anim"}) {
        SCOPED_TRACE(option);
        const std::string file = folder.file("p") + (option == "--png" ? "@50" : "@0-100");
        EXPECT_EQ(run(100, {option, file, "--screen", "1202x27602"}, emu::linkedPlugin()), 2);
        EXPECT_EQ(err.str(), "retinue-host: " + option + " at 1202x27602: " +
                                 emu::refusal(emu::limits::picturePixels) + "\n");
        EXPECT_EQ(folder.entries(), std::set<std::string>{"s.keys"});
    }
    EXPECT_EQ(
        run(100, {"--png", folder.file("p.png@50"), "--screen", "32767x1"}, emu::linkedPlugin()), 0)
        << err.str();
}

// An animation is held to its frames, and to their pixels in all, as it takes them: at each
// value it is drawn, and a frame past it is refused, before any is drawn, with nothing written.
struct AnimationEdge {
    const char* name;
    const emu::Limit& limit;
    std::uint64_t frames;  // at the value, of a millisecond each
    const char* screen;    // at the value
    const char* past;      // the screen one past it, or none for one frame more
};

class AnimationLimits : public PictureLimits,
                        public ::testing::WithParamInterface<AnimationEdge> {};

TEST_P(AnimationLimits, AtTheValueAnAnimationIsDrawnAndPastItRefused) {
    const AnimationEdge& edge = GetParam();
    const emu::Plugin plugin{registers<everyFrameAnew>, nothingToReset, {}};
    std::string drawn;
    for (const bool past : {false, true}) {
        SCOPED_TRACE(past ? "past it" : "at its value");
        const std::uint64_t frames = edge.frames + (past && edge.past == nullptr ? 1 : 0);
        const std::string arg = folder.file("a.gif") + "@0-" + std::to_string(frames);
        const int status = run(frames,
                               {"--anim", arg, "--frame-ms", "1", "--screen",
                                past && edge.past != nullptr ? edge.past : edge.screen},
                               plugin);
        if (!past) {
            EXPECT_EQ(status, 0) << err.str();
            drawn = program::read(folder.file("a.gif"));
            EXPECT_THAT(drawn, ::testing::StartsWith("GIF89a"));
            continue;
        }
        EXPECT_EQ(status, 2);
        EXPECT_EQ(err.str(),
                  "retinue-host: --anim " + arg + ": " + emu::refusal(edge.limit) + "\n");
        EXPECT_EQ(folder.entries(), (std::set<std::string>{"s.keys", "a.gif"}))
            << "nothing is left beside the earlier animation";
        EXPECT_TRUE(program::read(folder.file("a.gif")) == drawn)
            << "the earlier animation changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AnimationLimits,
                         ::testing::Values(
                             // 10 frames of 25000000 pixels; then 10 of 25005000
                             AnimationEdge{"Pixels", emu::limits::animationPixels, 10, "5000x5000",
                                           "5000x5001"},
                             AnimationEdge{"Frames", emu::limits::animationFrames,
                                           emu::limits::animationFrames.value, "1x1", nullptr}),
                         CaseName());

}  // namespace

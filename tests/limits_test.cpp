// Every limit a scenario is read under, at its value and one past it, as each reader meets it:
// the parser, `retinue-host run` and the page's reader. And what a scenario holds takes memory
// by what it means, not by how many words spell it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "limit_edges.h"
#include "program.h"
#include "record/limits.h"
#include "record/scenario.h"
#include "test_folder.h"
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

}  // namespace

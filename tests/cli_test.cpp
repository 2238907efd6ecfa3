// retinue-host run: scenarios, options, errors and the trace it writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/device_names.h"
#include "cli/run.h"
#include "game/keys.h"
#include "host/linked_plugin.h"
#include "menu_tables.h"
#include "play.h"
#include "play/terminal_play.h"
#include "program.h"
#include "record/scenario.h"
#include "test_folder.h"
#include "test_plugin.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// The main menu's first lines as --show prints them, the line `active` marked.
std::string mainMenuTop(int active) {
    // The captions come from the plug-in's own menu table, so a reworded line needs no change
    // here. Two lines are enough because the callers look for this text inside the whole output.
    // `active` is 0 or 1; another value would mark neither line.
    const std::vector<std::string> captions = menuCaptions(mainMenu);
    std::string out = std::string("# ") + mainMenu.title + "\n";
    for (int i = 0; i < 2; ++i)
        out += (i == active ? "> " : "  ") + captions[static_cast<std::size_t>(i)] + "\n";
    return out;
}

// Built from the source folder's path, so the tests find the scenario whatever folder they are
// started in.
const std::string tourKeys = std::string(RETINUE_SOURCE_DIR) + "/scenarios/tour.keys";

// Runs the command inside the test process, with the linked plug-in and string streams in place of
// the standard ones. Neither stream is cleared between calls to run(), so a test that runs twice
// and searches the text sees both runs unless it empties the stream itself.
class Cli : public ::testing::Test {
  protected:
    const TestFolder folder{"cli"};
    // A reference into `folder`, which therefore has to be declared before it: members are
    // initialised in the order they are declared.
    const fs::path& dir = folder.path;
    std::ostringstream out, err;

    int run(std::vector<std::string> args) {
        // runCommand takes the command word as its first argument, so the tests here can pass just
        // what follows it.
        args.insert(args.begin(), "run");
        return emu::runCommand(args, emu::linkedPlugin(), out, err);
    }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        // The stream is a temporary that ends with this statement, so the text is flushed and the
        // file closed before its path is handed out. A named stream would still be open while the
        // caller's return value is made.
        std::ofstream(p) << text;
        return p.string();
    }
};

TEST_F(Cli, TheSameScenarioGivesTheSameTraceByteForByte) {
    const std::string a = (dir / "a.jsonl").string(), b = (dir / "b.jsonl").string();
    ASSERT_EQ(run({tourKeys, "--trace", a}), 0) << err.str();
    ASSERT_EQ(run({tourKeys, "--trace", b}), 0) << err.str();
    const std::string first = program::read(a);
    // Two empty or cut-off traces would also be equal, so the size is checked first: the tour has
    // to have produced a substantial trace for the comparison to mean anything.
    EXPECT_GT(first.size(), 100000u);
    EXPECT_EQ(first, program::read(b));
    EXPECT_THAT(first, ::testing::Not(HasSubstr("unknown")));
}

TEST_F(Cli, WorldIsWrittenAtTheEndAndTheSameEveryRun) {
    const std::string a = (dir / "a.json").string(), b = (dir / "b.json").string();
    // END opens the main menu on its first line, SPAWN; the first NUMPAD5 opens that sub-menu and
    // the second spawns the cell it opens on. The taps are 200 ms apart, longer than the 50 ms a
    // tap is held, so each key is up again before the next goes down.
    const std::string scenario = write("s.keys",
                                       "player-position 1 2 3\n"
                                       "at 0 tap END\nat 200 tap NUMPAD5\nat 400 tap NUMPAD5\n"
                                       "end 1000\n");
    ASSERT_EQ(run({scenario, "--world", a}), 0) << err.str();
    ASSERT_EQ(run({scenario, "--world", b}), 0) << err.str();
    const std::string world = program::read(a);
    EXPECT_EQ(world, program::read(b));
    EXPECT_THAT(world, HasSubstr("\"position\":[1,2,3]"));
    EXPECT_THAT(world, HasSubstr("{\"id\":1,\"formation\":0,\"members\":[256]}"));
    // The ped appears 5 units further along y than the player: the player's y of 2 gives 7, while
    // x and z are taken over. Handle 256 is 0x100, the same ped the group's member list names.
    EXPECT_THAT(world, HasSubstr("{\"handle\":256,\"model\":\"player_zero\",\"type\":26,"
                                 "\"position\":[1,7,3]"));
    // A finished output leaves no file with the working suffix beside it.
    EXPECT_FALSE(fs::exists(a + ".partial"));
}

// Every output that can be is compressed by its name's suffix, in any case: the system's own
// tool unpacks it to what the plain name gets.
TEST_F(Cli, OutputsAreCompressedByTheirSuffixInAnyCase) {
    const std::string scenario = write("s.keys", "at 0 tap END\nat 200 tap NUMPAD5\nend 600\n");
    // These two plain files are what every compressed one below must unpack to. Both come from one
    // run, and each case runs the scenario again, so the test leans on equal runs giving equal
    // bytes.
    ASSERT_EQ(run({scenario, "--trace", (dir / "t.jsonl").string(), "--world",
                   (dir / "w.json").string()}),
              0)
        << err.str();
    const std::string trace = program::read(dir / "t.jsonl");
    const std::string world = program::read(dir / "w.json");
    struct Case {
        const char* option;
        const char* name;
        const char* unpack;
        // A reference, so the rows share the two strings read above and don't copy a whole trace
        // each. The strings outlive the loop, which keeps the references valid.
        const std::string& plain;
    };
    for (const Case& c : std::vector<Case>{{"--world", "w.json.gz", "gzip -dc", world},
                                           {"--world", "w.json.Zst", "zstd -dc", world},
                                           {"--world", "w.json.XZ", "xz -dc", world},
                                           {"--trace", "t.jsonl.ZST", "zstd -dc", trace},
                                           {"--trace", "t.jsonl.GZ", "gzip -dc", trace}}) {
        SCOPED_TRACE(std::string(c.option) + " " + c.name);
        const std::string packed = (dir / c.name).string();
        ASSERT_EQ(run({scenario, c.option, packed}), 0) << err.str();
        const std::string unpacked = (dir / "unpacked").string();
        // The shell gives 0 when the tool was found and accepted the file, so a missing gzip, zstd
        // or xz fails here and not at the comparison. The quotes keep a folder name with spaces in
        // one word.
        ASSERT_EQ(
            std::system((std::string(c.unpack) + " '" + packed + "' > '" + unpacked + "'").c_str()),
            0);
        // Compared inside EXPECT_TRUE so that a mismatch prints the short message; EXPECT_EQ would
        // print both files in full.
        EXPECT_TRUE(program::read(unpacked) == c.plain) << "not the plain output, compressed";
    }
}

TEST_F(Cli, TraceLinesHaveTheirFixedShape) {
    const std::string scenario = write("s.keys", "at 0 tap END\nend 40\n");
    const std::string trace = (dir / "t.jsonl").string();
    // Values other than the defaults make the arithmetic visible: frame 0 has tick 5000 and frame
    // 1 has 5000 + 20 = 5020. The end at 40 ms keeps the trace to a few frames.
    ASSERT_EQ(run({scenario, "--trace", trace, "--start-tick", "5000", "--frame-ms", "20"}), 0);
    const std::string text = program::read(trace);
    // The order of the lines matters as much as their fields: a frame is announced first, then the
    // script's tick in it, then the keys delivered. One string across three lines checks that
    // nothing comes between them.
    EXPECT_THAT(text, HasSubstr("{\"ev\":\"frame\",\"frame\":0,\"tick\":5000}\n"
                                "{\"ev\":\"tick\",\"frame\":0,\"tick\":5000}\n"
                                "{\"ev\":\"key\",\"frame\":0,\"vk\":\"END\",\"down\":true}\n"));
    // An argument the native writes through is traced as a pair: `out` is what it held before the
    // call and `after` what the host left there, here the default screen of 1280 by 720.
    EXPECT_THAT(text, HasSubstr("{\"ev\":\"native\",\"frame\":0,\"tick\":5000,"
                                "\"hash\":\"0x888D57E407E63624\",\"name\":\"screen_size\","
                                "\"args\":[{\"out\":0,\"after\":1280},{\"out\":0,\"after\":720}],"
                                "\"result\":null}\n"));
    EXPECT_THAT(text, HasSubstr("\"name\":\"text_scale\",\"args\":[0,0.5],\"result\":null}"));
    EXPECT_THAT(text, HasSubstr("\"name\":\"text_add_string\",\"args\":[\"TOLVERANDISKEM\"]"));
    // 0.00390625 is 5/1280, or 1/256. A float holds it exactly, so the trace shows it without a
    // rounding tail.
    EXPECT_THAT(text, HasSubstr("\"name\":\"line_count\",\"args\":[0.00390625,"));
    // The wait closes frame 0 even though it asks for 0 ms: the script resumes in the next frame,
    // a whole frame length later.
    EXPECT_THAT(text, HasSubstr("{\"ev\":\"wait\",\"frame\":0,\"ms\":0}\n"
                                "{\"ev\":\"frame\",\"frame\":1,\"tick\":5020}\n"));
}

TEST_F(Cli, HostileAnswersReachThePlugInAndTheTraceStaysJson) {
    const std::string trace = (dir / "t.jsonl").string();
    // Each answer is one the plug-in may divide by or loop on. The run still has to end with
    // status 0, so neither a zero screen, a negative line count nor a height that isn't a number
    // may count as a fault.
    ASSERT_EQ(run({write("s.keys", "at 0 tap END\nend 40\n"), "--trace", trace, "--screen", "0x0",
                   "--line-count", "-2", "--char-height", "nan"}),
              0)
        << err.str();
    const std::string text = program::read(trace);
    // JSON has no number for infinity or NaN, so the trace writes them as the strings "inf" and
    // "nan", while -2 stays a plain number. The infinite arguments are what positions become when
    // they are divided by a screen size of 0.
    for (const char* call : {R"("name":"char_height","args":[0.5,0],"result":"nan"})",
                             R"("name":"line_count","args":["inf","inf"],"result":-2})"})
        EXPECT_NE(text.find(call), std::string::npos) << call;
}

// The scenario that spawns across the wrap of the tick count names its own start tick.
TEST_F(Cli, AScenarioStartsAtItsOwnTickUnlessTheCommandLineSaysOtherwise) {
    const std::string wrap = std::string(RETINUE_SOURCE_DIR) + "/scenarios/wrap.keys";
    const std::string world = (dir / "w.json").string();
    ASSERT_EQ(run({wrap, "--show", "--world", world}), 0) << err.str();
    // 4294963696 is 2^32 - 3600, so the 32-bit count wraps to 0 after 3600 ms, which at 16 ms a
    // frame is the start of frame 225. The four members checked next show that spawning goes on
    // working across that point.
    EXPECT_THAT(out.str(), HasSubstr("at 0 ms (frame 0, tick 4294963696)\n"));
    EXPECT_THAT(program::read(world), HasSubstr(R"("members":[256,257,258,259])"))
        << "spawned across it";

    // Empties the first run's text, so the check below reads the second run alone.
    out.str("");
    // The scenario still has its own start tick here; the option has to win over it.
    ASSERT_EQ(run({wrap, "--show", "--start-tick", "5000"}), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("at 0 ms (frame 0, tick 5000)\n"));
}

TEST_F(Cli, EventsOptionKeepsOnlyTheKindsNamed) {
    const std::string trace = (dir / "t.jsonl").string();
    ASSERT_EQ(
        run({write("s.keys", "at 0 tap END\nend 100\n"), "--trace", trace, "--events", "wait,key"}),
        0);
    std::istringstream lines(program::read(trace));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_TRUE(line.starts_with("{\"ev\":\"wait\"") || line.starts_with("{\"ev\":\"key\""))
            << line;
    }
    // The loop accepts an empty trace without checking anything, so at least one line is required.
    // Without this, a filter that dropped every kind would pass.
    EXPECT_GT(count, 0);
}

// "all", the default the help names, traces every kind, as no --events does.
TEST_F(Cli, EventsAllTracesEveryKind) {
    const std::string scenario = write("s.keys", "at 0 tap END\nend 100\n");
    const std::string all = (dir / "all.jsonl").string(), plain = (dir / "plain.jsonl").string();
    ASSERT_EQ(run({scenario, "--trace", all, "--events", "all"}), 0) << err.str();
    ASSERT_EQ(run({scenario, "--trace", plain}), 0) << err.str();
    EXPECT_EQ(program::read(all), program::read(plain));
    // Equality alone would also hold for two traces that both lacked a kind, or were both empty; a
    // native call is looked for to show that `all` filters nothing out.
    EXPECT_THAT(program::read(all), HasSubstr("{\"ev\":\"native\""));
}

// A plug-in whose script pushes an argument with no call begun, once, in its second frame.
void faultsOnce() {
    // The wait ends frame 0, so the fault falls in frame 1, at tick 12345678 + 16 = 12345694, the
    // values the test below expects in its trace line.
    scriptWait(0);
    nativePush64(1);
    idle();
}

// "none" traces the faults alone: nothing for a plug-in that behaves, and each fault for one
// that doesn't.
TEST_F(Cli, EventsNoneTracesOnlyTheFaults) {
    const std::string scenario = write("s.keys", "at 0 tap END\nend 100\n");
    const std::string trace = (dir / "t.jsonl").string();
    ASSERT_EQ(run({scenario, "--trace", trace, "--events", "none"}), 0) << err.str();
    EXPECT_EQ(program::read(trace), "");

    // A plug-in made for the test: its registration sets up faultsOnce as the script. It goes to
    // runCommand directly because run() is tied to the linked plug-in.
    const emu::Plugin faulty{registers<faultsOnce>, nothingToReset, {}};
    // A fault in the plug-in gives exit status 1, though the command line and the scenario are
    // good; 2 is kept for those being wrong. The trace is still written, and it replaces the empty
    // one left at the same path by the run above.
    EXPECT_EQ(
        emu::runCommand({"run", scenario, "--trace", trace, "--events", "none"}, faulty, out, err),
        1);
    EXPECT_EQ(program::read(trace),
              R"({"ev":"fault","frame":1,"tick":12345694,"what":"nativePush64 without nativeInit"})"
              "\n");
}

// Each screen is headed by its virtual time in ms, the unit of scenarios and --png: the frame
// that starts at 304 ms is the first to show the move made at 300.
TEST_F(Cli, ShowPrintsEachNewScreenWithTheActiveLineMarkedAndItsTimeInMs) {
    ASSERT_EQ(run({write("s.keys", "at 0 tap END\nat 300 tap NUMPAD2\nend 600\n"), "--show"}), 0);
    EXPECT_THAT(out.str(), HasSubstr("at 0 ms (frame 0, tick 12345678)\n" + mainMenuTop(0)));
    // With 16 ms frames, frame 18 starts at 288 ms, before the key goes down at 300, and frame 19
    // at 19 * 16 = 304, after it. The tick is the default start plus that time: 12345678 + 304 =
    // 12345982.
    EXPECT_THAT(out.str(), HasSubstr("at 304 ms (frame 19, tick 12345982)\n" + mainMenuTop(1)));
}

TEST_F(Cli, ATraceReplacesAnEarlierOneAndOneThatCannotBeWrittenLeavesNothing) {
    const std::string scenario = write("s.keys", "at 0 tap END\nend 40\n");
    const std::string trace = write("t.jsonl", "an earlier run's trace\n");
    ASSERT_EQ(run({scenario, "--trace", trace}), 0) << err.str();
    // Starting with the first event shows that the earlier text was replaced: had the trace been
    // appended, the old line would still come first.
    EXPECT_THAT(program::read(trace), ::testing::StartsWith("{\"ev\":\"frame\""));

    fs::create_directory(dir / "taken");  // a folder where the file should go
    // The command is well formed and the output can't be made, so the status is 1 and not the 2 of
    // a bad command line.
    EXPECT_EQ(run({scenario, "--trace", (dir / "taken").string()}), 1);
    EXPECT_THAT(err.str(), HasSubstr("taken: cannot be written: Is a directory\n"));
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    // The folder must also stay empty, so a failed write leaves nothing behind inside the path it
    // was given.
    EXPECT_TRUE(fs::is_empty(dir / "taken"));
}

// One bad scenario or command line and the words it must be answered with. A row normally spoils
// just one of the two, so that the message can be traced to one cause.
struct BadInput {
    const char* name;
    std::string scenario;  // written to bad.keys; empty for a missing file
    // Added after the scenario and a `--trace` the test itself gives, which is why a row with
    // another `--trace` counts as giving the option twice.
    std::vector<std::string> options;
    // Looked for inside the error output, so a row may stop where the rest isn't its concern. A
    // row that ends in a line feed also fixes where the message ends.
    const char* message;
};

class BadInputs : public Cli, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputs, GetOneLineNamingTheFaultExitStatus2AndNoTrace) {
    // An empty text stands for a file that isn't there, so a row can't use it to mean an empty
    // scenario; that path is passed on without being created.
    const std::string scenario = GetParam().scenario.empty()
                                     ? (dir / "missing.keys").string()
                                     : write("bad.keys", GetParam().scenario);
    std::vector<std::string> args = {scenario, "--trace", (dir / "t.jsonl").string()};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());

    EXPECT_EQ(run(args), 2);
    const std::string message = err.str();
    EXPECT_THAT(message, HasSubstr(GetParam().message));
    // Exactly one line feed: a quoted word holding control bytes or line ends must not spread the
    // message over several lines, nor may a second error follow the first.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    // The message may quote a path in the test's folder, whose length depends on the machine, so
    // that length is added to the limit. The row with a word of 1,000,000 letters is what this
    // guards: the word has to be cut and its size given.
    EXPECT_LT(message.size(), 300u + dir.string().size()) << "a word is echoed whole";
    EXPECT_TRUE(fs::is_empty(dir) || !fs::exists(dir / "t.jsonl"));
    // Neither a finished trace nor a partial one may be left: the input has to be judged before
    // any output is kept.
    EXPECT_FALSE(fs::exists(dir / "t.jsonl.partial"));
}

// Rows whose text holds a NUL give std::string a length, as the literal would otherwise end there:
// `at 10 tap END`, NUL, X and a line feed make 16 bytes, and `end 100` with its line feed makes
// 24. Count again when such a text changes. Literals are split after some escapes because a
// following hex digit, such as the E of END after \x9b, would be read as part of the escape. The
// out-of-range rows sit one past a limit where they can: 18446744073709551616 is 2^64, 4294967296
// is 2^32.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    ::testing::Values(
        BadInput{"UnknownKey", "at 10 tap FOO\nend 100\n", {}, "bad.keys:1: unknown key 'FOO'"},
        BadInput{"BadTime", "# fine\nat soon tap END\nend 100\n", {}, "bad.keys:2: 'soon'"},
        BadInput{"UnknownVerb", "at 10 press END\nend 100\n", {}, "bad.keys:1: expected"},
        BadInput{"UnknownInstruction", "end 100\nwait 5\n", {}, "bad.keys:2: unknown instruction"},
        BadInput{"NoEnd", "at 10 tap END\n", {}, "no 'end MS' line"},
        BadInput{"TwoEnds", "end 10\nend 20\n", {}, "bad.keys:2: a second end line"},
        BadInput{"TimeTooLarge",
                 "at 18446744073709551616 tap END\nend 10\n",
                 {},
                 "bad.keys:1: '18446744073709551616' is out of range: a time in milliseconds is "
                 "at most 18446744073709551615\n"},
        BadInput{"MissingFile", "", {}, "missing.keys: cannot be read"},
        BadInput{"UnknownOption", "end 10\n", {"--fast"}, "unknown option '--fast'"},
        BadInput{"ZeroFrame", "end 10\n", {"--frame-ms", "0"}, "--frame-ms"},
        BadInput{"BadNumber", "end 10\n", {"--start-tick", "12x"}, "--start-tick: '12x'"},
        BadInput{"BadScreen", "end 10\n", {"--screen", "1280"}, "--screen: expected WxH"},
        BadInput{"BadEvent", "end 10\n", {"--events", "frame,pixels"}, "unknown event kind"},
        BadInput{"MissingValue", "end 10\n", {"--trace"}, "--trace: 1 required FILE missing"},
        BadInput{"BadStartTick", "start-tick -1\nend 10\n", {}, "bad.keys:1: '-1' is not a tick"},
        BadInput{"BadCharHeight", "end 10\n", {"--char-height", "tall"}, "--char-height: 'tall'"},
        BadInput{"BadLineCount", "end 10\n", {"--line-count", "1.5"}, "--line-count: '1.5'"},
        BadInput{"UnknownModel",
                 "end 10\nmodel-missing a_c_unicorn\n",
                 {},
                 "bad.keys:2: unknown model 'a_c_unicorn'"},
        BadInput{"ModelNameMissing",
                 "model-load-never\nend 10\n",
                 {},
                 "bad.keys:1: expected 'model-load-never NAME'"},
        BadInput{"BadFrameCount",
                 "model-load-frames -1\nend 10\n",
                 {},
                 "bad.keys:1: '-1' is not a frame count"},
        BadInput{"ShortPosition",
                 "player-position 1 2\nend 10\n",
                 {},
                 "bad.keys:1: expected 'player-position X Y Z'"},
        BadInput{"BadHeading",
                 "player-heading north\nend 10\n",
                 {},
                 "bad.keys:1: 'north' is not a number"},
        BadInput{"InfinitePosition", "player-position 1 inf 2\nend 10\n", {}, "bad.keys:1: 'inf'"},
        BadInput{"WorldMissingValue", "end 10\n", {"--world"}, "--world: 1 required FILE missing"},
        BadInput{"PluginFile",
                 "end 10\n",
                 {"--plugin", "retinue.asi"},
                 "retinue.asi: cannot be loaded: only the Windows host"},
        BadInput{"PngWithoutTime",
                 "end 10\n",
                 {"--png", "menu.png"},
                 "--png: expected FILE@MS, got 'menu.png'"},
        BadInput{"PngWithoutFile", "end 10\n", {"--png", "@5"}, "--png: expected FILE@MS"},
        BadInput{"PngWithoutMs", "end 10\n", {"--png", "menu.png@"}, "--png: expected FILE@MS"},
        BadInput{"PngBadTime", "end 10\n", {"--png", "menu.png@soon"}, "--png: 'soon' is not"},
        BadInput{"PngAtTheEnd",
                 "end 10\n",
                 {"--png", "menu.png@10"},
                 "--png: 10 ms is not before the end of"},
        BadInput{"PngMissingValue", "end 10\n", {"--png"}, "--png: 1 required FILE@MS missing"},
        // a word quoted in an error is shown whole up to its length, control bytes escaped
        BadInput{"NulInAKey",
                 std::string("at 10 tap END\0X\nend 100\n", 24),
                 {},
                 "bad.keys:1: unknown key 'END\\x00X'\n"},
        BadInput{"EscapesInAKey",
                 "at 10 tap \x1b[2J\x9b\xc2\x9b"
                 "END\nend 100\n",
                 {},
                 "bad.keys:1: unknown key '\\x1b[2J\\x9b\\xc2\\x9b"
                 "END'\n"},
        BadInput{"UnicodeInAModel",
                 "model-missing caf\xc3\xa9\nend 10\n",
                 {},
                 "bad.keys:1: unknown model 'caf\xc3\xa9'\n"},
        BadInput{
            "AHugeWord",
            "at 10 tap " + std::string(1'000'000, 'K') + "\nend 100\n",
            {},
            "bad.keys:1: unknown key 'KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK"
            "...' (1000000 bytes)\n"},
        BadInput{"EscapesInAnOption",
                 "end 10\n",
                 {"--frame-ms", "1\x1b]0;title\x07"},
                 "--frame-ms: '1\\x1b]0;title\\x07' is not a valid number\n"},
        // scenario lines that can't be meant
        BadInput{
            "KeyAtTheEnd", "at 100 tap END\nend 100\n", {}, "bad.keys:1: at 100 is not before"},
        BadInput{"KeyAfterALaterEnd",
                 "end 50\n\nat 60 down END\n",
                 {},
                 "bad.keys:3: at 60 is not before the end, 50 ms (line 1)"},
        BadInput{"TapHeldNoTime",
                 "at 10 tap END 0\nend 100\n",
                 {},
                 "bad.keys:1: a tap is held for 1 ms at least"},
        BadInput{"SecondStartTick",
                 "start-tick 5\nend 10\nstart-tick 6\n",
                 {},
                 "bad.keys:3: a second start-tick line; the first is line 1"},
        BadInput{"SecondPosition",
                 "player-position 1 2 3\nplayer-position 1 2 4\nend 10\n",
                 {},
                 "bad.keys:2: a second player-position line"},
        BadInput{"SecondHeading",
                 "player-heading 1\nplayer-heading 2\nend 10\n",
                 {},
                 "bad.keys:2: a second player-heading line"},
        BadInput{"SecondLoadFrames",
                 "model-load-frames 1\nmodel-load-frames 2\nend 10\n",
                 {},
                 "bad.keys:2: a second model-load-frames line"},
        BadInput{"ByteOrderMarkInside",
                 "end 10\n\xef\xbb\xbf"
                 "end 10\n",
                 {},
                 "bad.keys:2: a byte-order mark (U+FEFF) starts the line; only the file may "
                 "start with one\n"},
        // the encodings and line ends a scenario isn't written in, and numbers too large or
        // too near 0 for what they give, each named as such
        BadInput{"TwoByteOrderMarks",
                 "\xef\xbb\xbf\xef\xbb\xbf"
                 "end 10\n",
                 {},
                 "bad.keys:1: a second byte-order mark (U+FEFF); a file starts with one at most\n"},
        BadInput{"Utf16",
                 std::string("\xff\xfe"
                             "e\0n\0d\0 \0"
                             "1\0"
                             "0\0\n\0",
                             16),
                 {},
                 "bad.keys:1: the file is UTF-16, by its byte-order mark; a scenario is UTF-8\n"},
        BadInput{"CarriageReturnsAlone",
                 "at 500 tap END\rend 3000\r",
                 {},
                 "bad.keys:1: a carriage return alone ends a line here; a scenario's lines end "
                 "with a line feed (\\n or \\r\\n)\n"},
        BadInput{"AnInvisibleCharacterInAKey",
                 "at 10 tap \xe2\x80\x8b"
                 "END\nend 100\n",
                 {},
                 "bad.keys:1: unknown key '\\xe2\\x80\\x8bEND'\n"},
        BadInput{"StartTickTooLarge",
                 "start-tick 4294967296\nend 10\n",
                 {},
                 "bad.keys:1: '4294967296' is out of range: a tick count is at most 4294967295\n"},
        BadInput{"LoadFramesTooLarge",
                 "model-load-frames 99999999999\nend 10\n",
                 {},
                 "bad.keys:1: '99999999999' is out of range: a frame count is at most "
                 "4294967295\n"},
        BadInput{"HeadingTooNearZero",
                 "player-heading 5e-324\nend 10\n",
                 {},
                 "bad.keys:1: '5e-324' is out of range: a float's magnitude is 0 or 1e-45 to "
                 "3.4028235e+38\n"},
        BadInput{"PositionTooFar",
                 "player-position 0 -1e39 0\nend 10\n",
                 {},
                 "bad.keys:1: '-1e39' is out of range: a float's magnitude"},
        // options given twice, or that can't be met
        BadInput{"TraceTwice", "end 10\n", {"--trace", "u.jsonl"}, "--trace: given more than once"},
        BadInput{"FrameMsTwice",
                 "end 10\n",
                 {"--frame-ms", "10", "--frame-ms", "20"},
                 "--frame-ms: given more than once"},
        BadInput{"ShowTwice", "end 10\n", {"--show", "--show"}, "--show: given more than once"},
        BadInput{"LineCountNan", "end 10\n", {"--line-count", "nan"}, "--line-count: 'nan' is not"},
        BadInput{"PngOnNoScreen",
                 "end 10\n",
                 {"--png", "p.png@5", "--screen", "0x0"},
                 "--png: pictures are drawn at screens of 1x1 to 32767x32767, not 0x0"},
        BadInput{"PngOnAHugeScreen",
                 "end 10\n",
                 {"--png", "p.png@5", "--screen", "32768x10"},
                 "not 32768x10"},
        BadInput{"EmptyPlugin", "end 10\n", {"--plugin", ""}, "--plugin: the path is empty"},
        // faults can't be left out of a trace, and numbers out of their range are called so
        BadInput{"FaultEvents",
                 "end 10\n",
                 {"--events", "key,fault"},
                 "--events: faults are always traced; LIST names the other kinds, of "
                 "frame,native,key,tick,wait\n"},
        // none is the empty list: it takes no other kind, before or after it
        BadInput{"NoneAndAKind",
                 "end 10\n",
                 {"--events", "none,frame"},
                 "--events: none stands alone: it traces the faults alone, and takes no other "
                 "kind\n"},
        BadInput{
            "AKindAndNone", "end 10\n", {"--events", "key,none"}, "--events: none stands alone"},
        // all is every kind, and as none takes no other
        BadInput{"AllAndAKind",
                 "end 10\n",
                 {"--events", "all,frame"},
                 "--events: all stands alone: it traces every kind, and takes no other\n"},
        // a picture is written as its format is, never compressed
        BadInput{"CompressedPng",
                 "end 10\n",
                 {"--png", "p.png.gz@5"},
                 "--png p.png.gz@5: a PNG is written as it is, never compressed; give a name "
                 "that doesn't end in .gz\n"},
        BadInput{"CompressedGif",
                 "end 10\n",
                 {"--anim", "a.gif.ZST@0-5"},
                 "--anim a.gif.ZST@0-5: a GIF is written as it is, never compressed; give a name "
                 "that doesn't end in .zst\n"},
        BadInput{"CharHeightTooLarge",
                 "end 10\n",
                 {"--char-height", "1e39"},
                 "--char-height: '1e39' is out of range: a float's magnitude is 0 or 1e-45 to "
                 "3.4028235e+38\n"},
        BadInput{"CharHeightTooSmall",
                 "end 10\n",
                 {"--char-height", "1e-50"},
                 "--char-height: '1e-50' is out of range"},
        BadInput{"StartTickOptionTooLarge",
                 "end 10\n",
                 {"--start-tick", "4294967296"},
                 "--start-tick: '4294967296' is out of range: 0 to 4294967295\n"},
        BadInput{"CreatedPedTooSmall",
                 "end 10\n",
                 {"--create-ped", "-2147483649"},
                 "--create-ped: '-2147483649' is out of range: -2147483648 to 2147483647\n"},
        BadInput{"PngTimeTooLarge",
                 "end 10\n",
                 {"--png", "p.png@18446744073709551616"},
                 "--png: '18446744073709551616' is out of range: 0 to 18446744073709551615\n"}),
    CaseName());

TEST_F(Cli, AScenarioThatIsAFolderIsCalledOne) {
    EXPECT_EQ(run({dir.string()}), 2);
    // The whole error output is compared: a folder gets its own wording, not the general message
    // for a file that cannot be read.
    EXPECT_EQ(err.str(),
              "retinue-host: " + dir.string() + ": is a directory, not a scenario file\n");
}

// A scenario saved by an editor that marks its files as UTF-8.
TEST_F(Cli, AByteOrderMarkStartsAScenarioUnseen) {
    const std::string trace = (dir / "t.jsonl").string();
    ASSERT_EQ(run({write("s.keys",
                         "\xef\xbb\xbf"
                         "at 0 tap END\nend 40\n"),
                   "--trace", trace}),
              0)
        << err.str();
    // The title is drawn only if the END on the first line was understood, so finding it shows
    // that the three mark bytes were skipped and the line after them was still read.
    EXPECT_THAT(program::read(trace),
                HasSubstr("\"name\":\"text_add_string\",\"args\":[\"TOLVERANDISKEM\"]"));
}

// ---- the program: its help, its version, and words it doesn't know

class Program : public Cli {
  protected:
    // Runs the built program where Cli::run calls the command's function, so the status and the
    // two streams are those of a real process. They are kept under `stdio`, apart from the files a
    // test writes in `dir`.
    program::Ran host(const std::vector<std::string>& args) {
        return program::run(args, dir / "stdio");
    }
};

TEST_F(Program, HelpIsPrintedOnStandardOutputEveryWayItIsAskedFor) {
    const program::Ran help = host({"--help"});
    ASSERT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_THAT(help.out, ::testing::StartsWith("usage: retinue-host COMMAND [OPTIONS]\n"));
    // This and the next check fix whole lines, default included, so a change to an option's row in
    // the command table shows up here.
    EXPECT_THAT(help.out, HasSubstr("\n  --frame-ms N            the virtual length of a frame "
                                    "in ms (default: 16)\n"));
    EXPECT_THAT(help.out, HasSubstr("\n  --plugin FILE           for the Windows host, which "
                                    "loads the plug-in from FILE; this host has it linked in "
                                    "and refuses the option\n"))
        << "the Linux host's own help says what --plugin does on it";
    const program::Ran runHelp = host({"run", "--help"});
    ASSERT_EQ(runHelp.status, 0);
    EXPECT_THAT(runHelp.out, ::testing::StartsWith("usage: retinue-host run SCENARIO [OPTIONS]\n"));
    EXPECT_THAT(runHelp.out, HasSubstr("\n  --frame-ms N "));

    // The short and worded forms are compared with the two texts just captured, so no second copy
    // of the help is kept here. A command's help is its own text: `help run` has to match `run
    // --help`, not the general help.
    for (const auto& [args, expected] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"-h"}, help.out},
             {{"help"}, help.out},
             {{"run", "-h"}, runHelp.out},
             {{"help", "run"}, runHelp.out}}) {
        const program::Ran again = host(args);
        EXPECT_EQ(again.status, 0) << args.back();
        EXPECT_EQ(again.err, "") << args.back();
        EXPECT_EQ(again.out, expected) << args.back();
    }
}

// The README's usage is the program's own help, word for word.
TEST_F(Program, TheReadmeShowsTheHelpAsItIs) {
    const std::string readme = program::read(std::string(RETINUE_SOURCE_DIR) + "/README.md");
    const std::size_t start = readme.find("```\nusage: retinue-host COMMAND");
    ASSERT_NE(start, std::string::npos) << "the README has no usage block";
    // The search starts 4 characters on, past the opening fence and its line feed; from `start`
    // itself it would find the opening fence again.
    const std::size_t end = readme.find("```\n", start + 4);
    ASSERT_NE(end, std::string::npos);
    // The block runs from after the opening fence to just before the closing one: with start at
    // 100 and end at 300 it is the 196 characters from 104 to 299. The last line feed is included,
    // as the help ends with one too.
    EXPECT_EQ(readme.substr(start + 4, end - start - 4), host({"--help"}).out);
}

TEST_F(Program, VersionIsTheProjects) {
    const program::Ran version = host({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version is a string literal given by the build, joined to its neighbours by the
    // compiler, so the test follows the project's version with no edit.
    EXPECT_EQ(version.out, "retinue-host " RETINUE_VERSION "\n");
}

// Help and the version are outputs like any other: when they can't be written, that is told, and
// the program fails.
TEST_F(Program, HelpAndVersionThatCannotBeWrittenExit1) {
    // On Linux, a write to /dev/full fails as if the disk were full. The test is skipped where the
    // device doesn't exist.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"--version"},
                                                 {"help"},
                                                 {"help", "run"},
                                                 {"run", "--help"}}) {
        // The third argument sends the program's standard output to that path in place of the
        // captured file, which is why only the status and the error text are checked. Text this
        // short can sit in a buffer, so the failure may show up no earlier than the flush.
        const program::Ran ran = program::run(args, dir / "stdio", "/dev/full");
        EXPECT_EQ(ran.status, 1) << args.back();
        EXPECT_EQ(ran.err,
                  "retinue-host: standard output: cannot be written: No space left on device\n")
            << args.back();
    }
}

struct BadUsage {
    const char* name;
    std::vector<std::string> args;
    // The message without the program's name before it or the line feed after it; the test adds
    // both.
    const char* message;
};

class BadUsages : public Program, public ::testing::WithParamInterface<BadUsage> {};

TEST_P(BadUsages, GetOneLineOnStandardErrorAndExit2) {
    const program::Ran ran = host(GetParam().args);
    EXPECT_EQ(ran.status, 2);
    // Nothing may reach standard output, so that a script reading the results never takes an error
    // for one.
    EXPECT_EQ(ran.out, "");
    // The whole of standard error is compared, where BadInputs looks for a part of it. A row here
    // therefore has to spell out its message to the end.
    EXPECT_EQ(ran.err, "retinue-host: " + std::string(GetParam().message) + "\n");
}

// The first word picks the command and what follows belongs to it: after `run a.keys`, the word
// `play` is one argument too many and not a second command, and `play run` fails the same way the
// other way round. The row with an escape byte shows that a word from the command line is quoted
// with its control bytes spelled out.
INSTANTIATE_TEST_SUITE_P(
    Table, BadUsages,
    ::testing::Values(
        BadUsage{"NoCommand", {}, "give a command: retinue-host --help lists them"},
        BadUsage{"UnknownCommand", {"walk"}, "unknown command 'walk'"},
        BadUsage{"UnknownOption", {"--fast"}, "unknown option '--fast'"},
        BadUsage{"EscapedCommand", {"\x1b[2Jrun"}, "unknown command '\\x1b[2Jrun'"},
        BadUsage{"RunWithoutScenario", {"run"}, "SCENARIO is required"},
        BadUsage{"RunUnknownOption", {"run", "s.keys", "--fast"}, "unknown option '--fast'"},
        BadUsage{"RunTwoScenarios", {"run", "a.keys", "b.keys"}, "unexpected argument 'b.keys'"},
        BadUsage{"RunThenPlay", {"run", "a.keys", "play"}, "unexpected argument 'play'"},
        BadUsage{"PlayThenRun", {"play", "run", "a.keys"}, "play: unexpected argument 'run'"},
        BadUsage{
            "AFlagWithAValue", {"run", "a.keys", "--show=no"}, "--show: takes no value, got 'no'"},
        BadUsage{"HelpOfAnUnknownCommand", {"help", "walk"}, "unknown command 'walk'"},
        BadUsage{"HelpOfTwoCommands", {"help", "run", "play"}, "unexpected argument 'play'"}),
    CaseName());

// ---- the scenario from standard input, and the program itself as an input

TEST_F(Program, DashReadsTheScenarioFromStandardInput) {
    const std::string keys = "at 0 tap END\nat 300 tap NUMPAD2\nend 600\n";
    const program::Ran fromFile = host({"run", write("s.keys", keys), "--trace", "-"});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    // The empty third argument leaves standard output captured; the fourth supplies what the
    // process reads as its input.
    const program::Ran traced =
        program::run({"run", "-", "--trace", "-"}, dir / "stdio", "", program::withInput(keys));
    ASSERT_EQ(traced.status, 0) << traced.err;
    // Both traces go to standard output, so they compare directly: where the scenario came from
    // must not show in the trace.
    EXPECT_EQ(traced.out, fromFile.out);

    const program::Ran shown =
        program::run({"run", "-", "--show"}, dir / "stdio", "", program::withInput(keys));
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("at 304 ms (frame 19, tick 12345982)\n" + mainMenuTop(1)));
}

TEST_F(Program, AScenarioFromStandardInputIsCalledSo) {
    // The input is an ordinary file, so an output option can be pointed at it by name, as the last
    // case does, although the command line itself just says `-`.
    const std::string input = (dir / "stdio" / "stdin").string();  // where the run reads it from
    struct Case {
        std::string keys;
        std::vector<std::string> options;
        std::string message;
    };
    // The three cases name the input in three places: before a line number, in a sentence about
    // its end, and as a file that an output would replace. In the second, 10 ms is refused because
    // a picture's time has to come before the end, not at it.
    for (const Case& c : std::vector<Case>{
             {"at 10 tap FOO\nend 100\n", {}, "standard input:1: unknown key 'FOO'"},
             {"end 10\n",
              {"--png", "p.png@10"},
              "--png: 10 ms is not before the end of standard input at 10 ms"},
             {"end 10\n",
              {"--world", input},
              "--world: " + input +
                  " is the scenario being run; an output never replaces its input"},
         }) {
        std::vector<std::string> args{"run", "-"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const program::Ran ran = program::run(args, dir / "stdio", "", program::withInput(c.keys));
        EXPECT_EQ(ran.status, 2) << c.message;
        EXPECT_EQ(ran.err, "retinue-host: " + c.message + "\n");
        // Read back after the run: the status and the message alone wouldn't show whether the file
        // had been overwritten before the refusal.
        EXPECT_EQ(program::read(input), c.keys) << "the scenario stays as it was";
    }
}

// On Linux the program holds the plug-in: an output over it would replace the very plug-in run.
TEST_F(Program, AnOutputIsNeverTheProgramRunning) {
    const fs::path copy = dir / "hc";
    // The test works on a copy, so if the refusal ever fails, the copy is lost and not the built
    // program the other tests run.
    fs::copy_file(RETINUE_HOST, copy);
    // The link has another name for the same file, so a check that compared paths as text would
    // let it through.
    fs::create_symlink(copy, dir / "link");
    const std::string original = program::read(copy);
    const std::string scenario = write("ok.keys", "at 500 tap END\nend 3000\n");
    for (const fs::path& output : {copy, dir / "link"}) {
        // asProgram makes the copy the program that runs; with the built one running, neither path
        // would be the program's own file.
        const program::Ran ran = program::run({"run", scenario, "--world", output.string()},
                                              dir / "stdio", "", program::asProgram(copy.string()));
        EXPECT_EQ(ran.status, 2) << output;
        EXPECT_EQ(ran.err, "retinue-host: --world: " + output.string() +
                               " is the program being run; an output never replaces its input\n");
        EXPECT_EQ(program::read(copy), original) << output;
    }
}

// ---- a command declared by its table alone: the parse and the help follow from the rows

struct Compare {
    std::string a, b;
    // The value when `--context` isn't given. The table below repeats it as byDefault, so the two
    // have to be changed together.
    std::uint32_t context = 3;
};

// Prints what the parse stored, so the output shows which word went to which field. Its return
// value is the status runProgram gives back.
int printCompare(const Compare& c, std::ostream& out, std::ostream&) {
    out << c.a << " " << c.b << " " << c.context << "\n";
    return 0;
}

// Rows without leading dashes are the positional arguments, filled in the order they stand, so
// swapping A and B would swap the two fields. Each `read` stores one value into the Compare handed
// to it; number<std::uint32_t> refuses a text such as -1 before anything is stored. Designated
// initialisers have to follow the order in which the members are declared.
const emu::Program comparer{
    .name = "retinue-host",
    .about = "about",
    .commands = {emu::command<Compare>({
        .name = "compare",
        .help = "compares A with B",
        .options = {{.name = "A",
                     .help = "one file",
                     .read = [](Compare& c, const emu::OptionValue& v) { c.a = v.text(); }},
                    {.name = "B",
                     .help = "the other",
                     .read = [](Compare& c, const emu::OptionValue& v) { c.b = v.text(); }},
                    {.name = "--context",
                     .value = "N",
                     .help = "lines around each difference",
                     .byDefault = "3",
                     .read =
                         [](Compare& c,
                            const emu::OptionValue& v) { c.context = v.number<std::uint32_t>(); }}},
        .run = printCompare,
    })},
};

TEST(CommandTable, IsTheParseTheChecksAndTheHelp) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    // The rows cover the default, an option placed before the positional words, a missing word, a
    // repeated option, a bad number and the help. None of the refusals is written in the command
    // itself: printCompare has no checks of its own.
    for (const Case& c : std::vector<Case>{
             {{"compare", "x", "y"}, 0, "x y 3\n", ""},
             {{"compare", "--context", "7", "x", "y"}, 0, "x y 7\n", ""},
             {{"compare", "x"}, 2, "", "retinue-host: B is required\n"},
             {{"compare", "x", "y", "--context", "1", "--context", "2"},
              2,
              "",
              "retinue-host: --context: given more than once\n"},
             {{"compare", "x", "y", "--context", "-1"},
              2,
              "",
              "retinue-host: --context: '-1' is not a valid number\n"},
             {{"help", "compare"},
              0,
              "usage: retinue-host compare A B [OPTIONS]\n\ncompares A with B\n\n"
              "  A                       one file\n"
              "  B                       the other\n"
              "  --context N             lines around each difference (default: 3)\n",
              ""},
         }) {
        // New streams for each case, so one case's text can't be taken for the next one's.
        std::ostringstream out, err;
        EXPECT_EQ(emu::runProgram(comparer, c.args, out, err), c.status) << c.args.back();
        EXPECT_EQ(out.str(), c.out) << c.args.back();
        EXPECT_EQ(err.str(), c.err) << c.args.back();
    }
}

TEST(PlayCommand, TakesNoArguments) {
    std::ostringstream err;
    // Playing takes no scenario, so a file name given by habit from `run` is refused with status
    // 2, like other bad usage.
    EXPECT_EQ(emu::playCommand({"tour.keys"}, emu::linkedPlugin(), err), 2);
    EXPECT_EQ(err.str(), "retinue-host: play: unexpected argument 'tour.keys'\n");
}

TEST(Scenario, KeysTakeNamesAndHexCodes) {
    EXPECT_EQ(emu::parseKey("END"), 0x23);
    EXPECT_EQ(emu::parseKey("BACK"), 0x08);
    EXPECT_EQ(emu::parseKey("NUMPAD0"), 0x60);
    EXPECT_EQ(emu::parseKey("NUMPAD9"), 0x69);
    EXPECT_EQ(emu::parseKey("0x23"), 0x23);
    // The codes on either side of the range: a key code is 1 to 0xff, so 0 and 0x100 both give -1,
    // the answer for a word that names no key.
    EXPECT_EQ(emu::parseKey("0x0"), -1);
    EXPECT_EQ(emu::parseKey("0x100"), -1);
    EXPECT_EQ(emu::parseKey("NUMPAD10"), -1);
    // Names are matched in their exact case.
    EXPECT_EQ(emu::parseKey("end"), -1);
}

TEST(Scenario, TapHoldsForItsTimeOr50Ms) {
    const emu::Scenario s =
        emu::parseScenario("at 10 tap END   # comment\nat 20 tap BACK 300\nend 400\n");
    // Each tap becomes a press and a release, stored together in the order of the lines and not
    // sorted by time: entry 1 is the first tap's release at 10 + 50 = 60, though the second tap is
    // pressed at 20. The second tap names its own hold, so entry 3 is at 20 + 300 = 320. The
    // comment after the first tap is not read as a hold time.
    ASSERT_EQ(s.keys.size(), 4u);
    EXPECT_EQ(s.keys[1].ms, 60u);
    EXPECT_FALSE(s.keys[1].down);
    EXPECT_EQ(s.keys[3].ms, 320u);
    EXPECT_EQ(s.endMs, 400u);
}

// The names Windows keeps for its devices, as the Windows host refuses them: in any folder and
// case, with any extension, spaces at the end of the name left out; and the files that only look
// like them.
TEST(WindowsDevices, AreKnownByTheirNameAloneInAnyFolderCaseOrExtension) {
    // `device` is the name in capitals that the path would reach, or empty when it is an ordinary
    // file.
    struct Case {
        const char* path;
        const char* device;
    };
    // The last part of the path is taken, after a slash, a backslash or a drive's colon, and cut
    // at its first dot: `prn.json.gz` gives PRN, and `nul .jsonl` gives NUL once the space is
    // dropped. So `nul/trace.jsonl` is an ordinary file in a folder, and `a.nul` has the name as
    // its extension. COM and LPT need one digit after them: com1 and COM9 match, while com0, com10
    // and a bare lpt don't.
    for (const Case& c : std::vector<Case>{
             {"nul", "NUL"},
             {"nul.jsonl", "NUL"},
             {"NUL.keys", "NUL"},
             {"Aux.jsonl", "AUX"},
             {"con", "CON"},
             {"prn.json.gz", "PRN"},
             {"com1.gz", "COM1"},
             {"COM9", "COM9"},
             {"lpt1.png", "LPT1"},
             {"out/nul.jsonl", "NUL"},
             {"C:\\traces\\nul.jsonl", "NUL"},
             {"C:nul", "NUL"},
             {"nul .jsonl", "NUL"},
             {"nul:", "NUL"},
             {"-", ""},
             {"null.jsonl", ""},
             {"nul_trace.jsonl", ""},
             {"com10.gz", ""},
             {"com0", ""},
             {"lpt", ""},
             {"nul/trace.jsonl", ""},
             {"a.nul", ""},
             {"", ""},
         })
        EXPECT_EQ(emu::windowsDevice(c.path), c.device) << c.path;
    // this host writes and reads such names as the files they are there
    EXPECT_EQ(emu::deviceRefusal("nul.jsonl"), "");
}

}  // namespace

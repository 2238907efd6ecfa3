// The story of a run: what a person notices, a line each, in the order it happened, and the
// digest of the trace behind it. A small plug-in of the test's own draws a menu and acts, so each
// kind of line shows once, exactly; the real plug-in is told through the command line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

#include "base/sha256.h"
#include "cli/run.h"
#include "cli/trace_input.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "play.h"
#include "program.h"
#include "record/story.h"
#include "record/trace.h"
#include "test_folder.h"
#include "test_plugin.h"

using ::testing::HasSubstr;

namespace {

// ---- a small plug-in that draws a menu of its own, frame by frame, and acts

std::uint64_t f(float v) {
    return emu::bitsOfFloat(v);
}

// A menu line as the plug-in draws one: its text, then the rectangle whose colour says what the
// line is, red for the title, white for the active line.
void line(const char* caption, float y, std::array<std::uint64_t, 4> rgba) {
    call("text_begin", {text("STRING")});
    call("text_add_string", {text(caption)});
    call("text_draw", {f(0.1f), f(y)});
    call("draw_rect", {f(0.1f), f(y), f(0.2f), f(0.05f), rgba[0], rgba[1], rgba[2], rgba[3]});
}

void menu(int active) {
    constexpr std::array<std::uint64_t, 4> red{255, 51, 51, 255}, white{255, 255, 255, 255},
        grey{0, 0, 0, 180};
    line("T", 0.1f, red);
    line("A", 0.2f, active == 0 ? white : grey);
    line("B", 0.3f, active == 1 ? white : grey);
}

void storyScript() {
    menu(0);
    scriptWait(0);
    menu(0);  // the same screen: nothing to tell
    scriptWait(0);
    menu(1);  // only the active line moved
    scriptWait(0);
    menu(1);
    call("hash_key", {text("weapon_pistol")});  // it only asks: untold
    call("frontend_sound", {0xffffffff, text("NAV"), text("SET"), 0});
    call("group_formation", {1, 2});
    scriptWait(0);
    scriptWait(0);       // nothing drawn
    nativeInit(0x1234);  // a native the game doesn't know: it might have done anything
    nativeCall();
    menu(1);
    idle();
}

// Writes to two outputs alike: the trace kept whole, and its digest.
struct Both final : emu::ByteOutput {
    emu::ByteOutput &a, &b;
    Both(emu::ByteOutput& x, emu::ByteOutput& y) : a(x), b(y) {}
    void write(const char* data, std::size_t size) override {
        a.write(data, size);
        b.write(data, size);
    }
};

TEST(Story, TellsEachThingAPersonNoticesAndEndsInItsTracesDigest) {
    emu::StringOutput kept, told;
    emu::TraceDigest digest;
    Both both(kept, digest);
    emu::TraceWriter trace(both);
    emu::Host host(emu::Options{}, emu::Plugin{registers<storyScript>, nothingToReset, {}}, &trace);
    emu::Story story(host, told);
    host.attach(story);
    while (host.elapsed() < 96) {  // frames 0 to 5
        const std::uint64_t start = host.elapsed();
        host.runFrame();
        story.shown(start);
    }
    trace.flush();
    story.finish(digest);

    emu::Sha256 sha;
    sha.update(kept.text.data(), kept.text.size());
    const auto events = std::count(kept.text.begin(), kept.text.end(), '\n');
    EXPECT_EQ(told.text,
              "       0 ms  frame 0       screen  # T | > A | B\n"
              "      32 ms  frame 2       screen  > B\n"
              "      48 ms  frame 3       call    frontend_sound(-1, \"NAV\", \"SET\", 0)\n"
              "      48 ms  frame 3       call    group_formation(1, 2)\n"
              "      48 ms  frame 3       world   player ped 128, group 1, formation 2\n"
              "      64 ms  frame 4       screen  nothing drawn\n"
              "      80 ms  frame 5       call    unknown()\n"
              "      80 ms  frame 5       fault   unknown native 0x0000000000001234\n"
              "      80 ms  frame 5       screen  # T | A | > B\n"
              "trace: " +
                  std::to_string(events) + " events, sha256 " + sha.hex() + "\n");
}

// A fault as the plug-in loads comes before anyone hears it, and is told all the same.
int registersNoScript(HINSTANCE__* module, std::uint32_t reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) scriptRegister(module, nullptr);
    return TRUE;
}

TEST(Story, TellsAFaultOfTheLoadInTheFirstFrame) {
    emu::StringOutput told;
    emu::Host host(emu::Options{}, emu::Plugin{registersNoScript, nothingToReset, {}});
    emu::Story story(host, told);
    host.attach(story);
    host.runFrame();
    story.shown(0);
    EXPECT_EQ(told.text,
              "       0 ms  frame 0       fault   scriptRegister was given no entry\n"
              "       0 ms  frame 0       fault   the library entry registered no script\n");
}

// ---- the real plug-in, through retinue-host run

class StoryRun : public ::testing::Test {
  protected:
    const TestFolder folder{"story"};
    std::ostringstream out, err;

    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "run");
        return emu::runCommand(args, emu::linkedPlugin(), out, err);
    }

    // A spawn, in one second: the menu opened, the spawn grid, the first model.
    std::string spawn() const {
        return folder.write("spawn.keys",
                            "at 0 tap END\nat 300 tap NUMPAD5\nat 600 tap NUMPAD5\nend 1500\n");
    }

    // The trace's bytes at `path`, uncompressed, as the story's last line words them.
    static std::string digestOf(const std::string& path) {
        emu::TraceInput input(path);
        emu::TraceDigest digest;
        char buffer[1 << 16];
        while (const std::size_t n = input.read(buffer, sizeof buffer))
            digest.write(buffer, n);
        return digest.line();
    }

    static std::string lastLine(const std::string& text) {
        const std::size_t end = text.find_last_not_of('\n');
        return text.substr(text.rfind('\n', end) + 1, end - text.rfind('\n', end));
    }
};

// The digest is of the trace --trace writes, uncompressed, and the story is the same beside it.
TEST_F(StoryRun, EndsInTheDigestOfTheTraceWrittenBesideIt) {
    const std::string alone = folder.file("alone.story"), story = folder.file("s.story");
    ASSERT_EQ(run({spawn(), "--story", alone}), 0) << err.str();
    for (const char* trace : {"t.jsonl", "t.jsonl.zst"}) {
        ASSERT_EQ(run({spawn(), "--story", story, "--trace", folder.file(trace)}), 0) << err.str();
        EXPECT_EQ(program::read(story), program::read(alone)) << trace;
        EXPECT_EQ(lastLine(program::read(story)), digestOf(folder.file(trace))) << trace;
    }
    const std::string text = program::read(alone);
    EXPECT_THAT(text, HasSubstr("call    ped_create(26, "));
    EXPECT_THAT(text, HasSubstr("world   + ped 256 player_zero: group 1, vulnerable"));
}

// Without the native calls there is no story to tell.
TEST_F(StoryRun, NeedsTheNativeEvents) {
    EXPECT_EQ(run({spawn(), "--story", folder.file("s.story"), "--events", "frame,key"}), 2);
    EXPECT_EQ(err.str(),
              "retinue-host: --story: it tells the natives the plug-in calls; give --events with "
              "native, or leave it out\n");
    EXPECT_THAT(folder.entries(), ::testing::ElementsAre("spawn.keys"));
}

// A ped the game never made is still the one the menus act on, and the story says so.
TEST_F(StoryRun, SaysWhenTheMenusActOnAPedThatDoesNotExist) {
    const std::string story = folder.file("s.story");
    ASSERT_EQ(run({spawn(), "--story", story, "--create-ped", "999"}), 0) << err.str();
    EXPECT_THAT(program::read(story),
                HasSubstr("world   the menus act on ped 999, which doesn't exist, until the next "
                          "spawn\n"));
}

}  // namespace

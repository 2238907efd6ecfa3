// A frame's calls as the page lists them: each host call as people read it, the calls that draw
// folded by what they drew, faults beside the call they were found in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/keys.h"
#include "host/event_log.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "play.h"
#include "record/frame_calls.h"
#include "record/json.h"
#include "record/trace.h"
#include "runtime/platform.h"
#include "runtime/script_host.h"
#include "test_plugin.h"

namespace {

std::uint64_t floatSlot(float f) {
    return emu::bitsOfFloat(f);
}

const char* const spawn = "SPAWN";

// Its second frame: the tick and a key, a rectangle, a text whose style call is made wrongly,
// a count of lines that draws nothing, a call that acts, and the wait.
void oneOfEach() {
    scriptWait(0);
    GetTickCount();
    GetAsyncKeyState(0x23);
    call("draw_rect",
         {floatSlot(0.5f), floatSlot(0.25f), floatSlot(0.25f), floatSlot(0.5f), 255, 51, 51, 255});
    call("text_font", {});  // no argument: a fault
    call("text_begin", {text("STRING")});
    call("text_add_string", {text(spawn)});
    call("text_draw", {floatSlot(0.125f), floatSlot(0.5f)});
    call("line_count_begin", {text("STRING")});
    call("text_add_string", {text(spawn)});
    call("line_count", {floatSlot(0.125f), floatSlot(0.5f)});
    call("player_ped", {});
    idle();
}

TEST(FrameCalls, ListsEachCallFoldingWhatDrawsByWhatItDrew) {
    emu::Host host(emu::Options{}, emu::Plugin{registers<oneOfEach>, nothingToReset, {}});
    host.keyAt(0, emu::vkEnd, true);
    host.runFrame();
    emu::FrameCalls calls(host);
    calls.clear(host.elapsed());
    host.attach(calls);
    host.runFrame();
    const std::string fault = "0x66E0276CC5F6B9DA (text_font) takes 1 arguments, was given 0";
    EXPECT_THAT(host.faults(), ::testing::ElementsAre(fault));
    EXPECT_EQ(
        calls.json(),
        R"j({"frame":1,"ms":16,"tick":12345694,"calls":9,"drawing":8,"faults":1,)j"
        R"j("keys":{"down":["END"],"read":["END"]},"lines":[)j"
        R"j({"kind":"tick","text":"GetTickCount() = 12345694"},)j"
        R"j({"kind":"key","text":"GetAsyncKeyState(END) = down"},)j"
        R"j({"kind":"draw","draw":0,"text":"rectangle 320 x 360 at 640, 180, colour 255 51 51 255",)j"
        R"j("calls":[{"text":"draw_rect(0.5, 0.25, 0.25, 0.5, 255, 51, 51, 255)"}]},)j"
        R"j({"kind":"draw","draw":1,"text":"text \"SPAWN\" at 160, 360","calls":[)j"
        R"j({"text":"text_font()"},{"text":")j" +
            fault +
            R"j(","fault":true},)j"
            R"j({"text":"text_begin(\"STRING\")"},{"text":"text_add_string(\"SPAWN\")"},)j"
            R"j({"text":"text_draw(0.125, 0.5)"}],"faults":1},)j"
            R"j({"kind":"draw","draw":-1,"text":"draws nothing","calls":[)j"
            R"j({"text":"line_count_begin(\"STRING\")"},{"text":"text_add_string(\"SPAWN\")"},)j"
            R"j({"text":"line_count(0.125, 0.5) = 1"}]},)j"
            R"j({"kind":"native","text":"player_ped() = 128"},)j"
            R"j({"kind":"wait","text":"scriptWait(0)"}]})j");
}

// A frame of the weapons menu: every native call of it, as the trace holds them, in order and
// each once; a line for each thing drawn, in the order of the screen's draws.
TEST(FrameCalls, HoldEveryCallOfAMenuFrameInOrder) {
    emu::EventLog log;
    emu::Host host(emu::Options{}, emu::linkedPlugin(), &log);
    host.at(0).tap(emu::vkEnd);
    host.at(400).tap(emu::vkNumpad(2));
    host.at(800).tap(emu::vkNumpad(5));
    host.runUntil(1500);
    log.clear();
    emu::FrameCalls calls(host);
    calls.clear(host.elapsed());
    host.attach(calls);
    host.runFrame();
    const std::string json = calls.json();

    std::size_t natives = 0, drawing = 0, at = 0;
    for (const emu::Event& e : log.events()) {
        if (e.kind != emu::EventKind::native) continue;
        ++natives;
        drawing += e.native->role == emu::Role::draws ? 1 : 0;
        emu::NativeCall call;
        e.view(call);
        std::string quoted;
        emu::json::appendString(quoted, emu::callText(call));
        at = json.find(quoted, at);
        ASSERT_NE(at, std::string::npos) << emu::callText(call) << " not listed in order";
        at += quoted.size();
    }
    EXPECT_GT(natives, 240u) << "the weapons menu is open, twelve lines and its title";
    EXPECT_THAT(json, ::testing::HasSubstr(",\"calls\":" + std::to_string(natives) +
                                           ",\"drawing\":" + std::to_string(drawing) + ","));
    const std::vector<emu::Draw>& draws = host.screen().draws;
    std::size_t from = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        std::string line = R"({"kind":"draw","draw":)" + std::to_string(i) + R"(,"text":)";
        emu::json::appendString(line, emu::drawText(draws[i], host.screen()));
        from = json.find(line, from);
        ASSERT_NE(from, std::string::npos) << "draw " << i;
    }
    EXPECT_EQ(json.find(R"("draw":-1)"), std::string::npos) << "every call that draws drew";
}

// A find's text highlighted: each line and call that holds it, as a find matches it, and the
// line of a draw whose calls hold it.
TEST(FrameCalls, MarkTheLinesAndCallsThatHoldAText) {
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> found;  // the texts marked, in order
    } cases[] = {
        {"a caption, in the calls of a text drawn and of one measured",
         "spawn",
         {R"(text_add_string(\"SPAWN\"))", R"(text \"SPAWN\" at 160, 360)",
          R"(text_add_string(\"SPAWN\"))", "draws nothing"}},
        {"a line's own words", "draws nothing", {"draws nothing"}},
        {"a fault's",
         "was given 0",
         {"0x66E0276CC5F6B9DA (text_font) takes 1 arguments, was given 0",
          R"(text \"SPAWN\" at 160, 360)"}},
        {"a key", "(END)", {"GetAsyncKeyState(END) = down"}},
        {"nothing", "", {}},
    };
    // the JSON's text before each mark, as it is escaped there
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        emu::Host host(emu::Options{}, emu::Plugin{registers<oneOfEach>, nothingToReset, {}});
        host.keyAt(0, emu::vkEnd, true);
        host.runFrame();
        emu::FrameCalls calls(host);
        calls.highlight(c.text);
        calls.clear(host.elapsed());
        host.attach(calls);
        host.runFrame();
        const std::string json = calls.json();
        std::vector<std::string> found;
        const std::string mark = R"(","found":true)";
        for (std::size_t at = json.find(mark); at != std::string::npos;
             at = json.find(mark, at + 1)) {
            const std::size_t from = json.rfind(R"("text":")", at) + 8;
            found.push_back(json.substr(from, at - from));
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = c.found;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
    }
}

}  // namespace

// A find goes to the frames whose calls, as the page lists them, hold a text: exactly the frames
// that wording every line of every frame and searching it finds, forwards and backwards, though
// it words almost none of them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bitset>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/random.h"
#include "game/keys.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "play.h"
#include "record/find.h"
#include "record/frame_calls.h"
#include "record/scenario.h"
#include "record/trace.h"
#include "test_plugin.h"

namespace {

// ---- the naive search: every frame listed, every text of the list searched

// JSON's string at `at`, its quotes included, decoded; `at` moves past it.
std::string readString(const std::string& json, std::size_t& at) {
    std::string out;
    for (++at;;) {
        const std::size_t stop = json.find_first_of("\"\\", at);
        out.append(json, at, stop - at);
        at = stop + 1;
        if (json[stop] == '"') return out;
        const char c = json[at++];
        if (c == 'u') {
            out += static_cast<char>(std::stoi(json.substr(at, 4), nullptr, 16));
            at += 4;
        } else {
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
    }
}

// The texts of a frame's lines and of the calls folded into them, as FrameCalls lists them.
std::vector<std::string> listedTexts(const std::string& json) {
    std::vector<std::string> out;
    std::string last;
    for (std::size_t at = 0; at < json.size();) {
        if (json[at] != '"') {
            ++at;
            continue;
        }
        last = readString(json, at);
        if (last == "text" && json.compare(at, 2, ":\"") == 0) {
            ++at;
            out.push_back(readString(json, at));
        }
    }
    return out;
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// ---- what is searched

// A small plug-in of the test's own that makes every kind of line, a frame of each in turn: a
// fault inside the calls of a draw, calls that draw nothing, a native the game doesn't know, a
// key code past the keyboard's, texts with bytes outside ASCII, and waits that skip frames.
int oddFrame = 0;

void oddScript() {
    static const char* const spawn = "SPAWN";
    static const char* const cafe = "caf\xc3\xa9";
    for (;; ++oddFrame) {
        GetTickCount();
        GetAsyncKeyState(emu::vkEnd);
        GetAsyncKeyState(0x123);
        switch (oddFrame % 6) {
            case 0:
                call("draw_rect",
                     {emu::bitsOfFloat(0.5f), emu::bitsOfFloat(0.25f), emu::bitsOfFloat(0.25f),
                      emu::bitsOfFloat(0.5f), 255, 51, 51, 255});
                call("text_begin", {text("STRING")});
                call("text_add_string", {text(spawn)});
                call("text_draw", {emu::bitsOfFloat(0.125f), emu::bitsOfFloat(0.5f)});
                break;
            case 1:
                call("text_font", {});  // a fault, in the calls of the text drawn next
                call("text_begin", {text("STRING")});
                call("text_add_string", {text(cafe)});
                call("text_draw", {emu::bitsOfFloat(0.25f), emu::bitsOfFloat(0.75f)});
                break;
            case 2:
                call("line_count_begin", {text("STRING")});
                call("text_add_string", {text(spawn)});
                call("line_count", {emu::bitsOfFloat(0.125f), emu::bitsOfFloat(0.5f)});
                call("player_ped", {});
                break;
            case 3:
                nativeInit(0x1234);
                nativePush64(7);
                nativeCall();
                break;
            case 4:
                call("weapon_give", {128, 0x2BE6766B, 10, 0});
                break;
            default: {
                // a text that is new every time
                static char numbered[16];
                std::snprintf(numbered, sizeof numbered, "N%d", oddFrame);
                call("text_begin", {text("STRING")});
                call("text_add_string", {text(numbered)});
                call("text_draw", {emu::bitsOfFloat(0.5f), emu::bitsOfFloat(0.5f)});
            }
        }
        scriptWait(oddFrame % 4 == 3 ? 40 : 0);
    }
}

// A session to search: how it is loaded and driven, and how many frames it plays.
struct Session {
    const char* name;
    emu::Plugin (*plugin)();
    void (*drive)(emu::Host& host);
    std::uint64_t frames;
};

emu::Plugin realPlugin() {
    return emu::linkedPlugin();
}

emu::Plugin oddPlugin() {
    return emu::Plugin{registers<oddScript>, [] { oddFrame = 0; }, {}};
}

void playTour(emu::Host& host) {
    std::ifstream file(std::string(RETINUE_SOURCE_DIR) + "/scenarios/tour.keys");
    std::stringstream text;
    text << file.rdbuf();
    emu::schedule(emu::parseScenario(text.str()), host);
}

// Seeded presses of every key the plug-in reads, some together, some held long.
void storm(emu::Host& host) {
    emu::Random random{2024};
    for (std::uint64_t t = 0; t < 40'000; t += random.below(300)) {
        const std::int32_t vk = emu::pluginKeys[random.below(std::size(emu::pluginKeys))];
        host.at(t).tap(vk, random.oneIn(8) ? 1000 : 20 + random.below(200));
    }
}

void nothing(emu::Host&) {}

// The frames found by finding forwards again and again from the frame before the first.
std::set<std::uint64_t> everyFind(const Session& s, const std::string& text) {
    emu::Host host(emu::Options{}, s.plugin());
    s.drive(host);
    std::set<std::uint64_t> found;
    for (std::int64_t from = -1;;) {
        emu::Find find(text, from, 1, s.frames);
        while (!find.done())
            find.run(host);
        if (find.found() < 0) return found;
        found.insert(static_cast<std::uint64_t>(find.found()));
        from = find.found();
    }
}

// The frame found backwards from `from`, from a fresh load.
std::int64_t findBack(const Session& s, const std::string& text, std::int64_t from) {
    emu::Host host(emu::Options{}, s.plugin());
    s.drive(host);
    emu::Find find(text, from, -1, s.frames);
    while (!find.done())
        find.run(host);
    return find.found();
}

struct Text {
    const char* name;
    std::string text;
    const char* in;  // the sessions, by their first letter, that must hold it somewhere
};

const Text texts[] = {
    {"NativeName", "text_add_string", "tso"},
    {"NativeNameInOtherCase", "TEXT_add_STRING", "tso"},
    {"NativeThatActs", "weapon_give", "to"},
    {"NameAndArgument", "text_font(0)", "ts"},
    {"NameAndFaultyCall", "text_font()", "o"},
    {"FloatArgument", "0.5", "tso"},
    {"HashArgument", "0x2BE6766B", "to"},
    {"TextArgument", "\"SMG\"", "t"},
    {"EscapedTextArgument", "\\u00c3\\u00a9", "o"},
    {"Result", "= 128", "to"},
    {"KeyName", "NUMPAD5", "ts"},
    {"KeyCodePastTheKeyboard", "(0x23)", "o"},
    {"KeyRead", "END) = down", "ts"},
    {"TickCount", "GetTickCount() = 1234", "tso"},
    {"Wait", "scriptWait(40)", "o"},
    {"DrawnRectangle", "rectangle 320 x 360", "o"},
    {"DrawnText", "text \"SPAWN\" at", "tso"},
    {"NewTextEachTime", "\"N23\"", "o"},
    {"DrawsNothing", "draws nothing", "o"},
    {"FaultsWords", "takes 1 arguments", "o"},
    {"UnknownNative", "unknown(7)", "o"},
    {"Nowhere", "no line says this", ""},
    {"AcrossTwoCalls", "\"SPAWN\")text_draw", ""},
    {"AcrossTwoLines", "= upGetAsyncKeyState", ""},
    {"ByteNoLineHas", "\xff", ""},
};

class FindTest : public ::testing::TestWithParam<Session> {};

// Every frame of a session is matched for every text at once, and its calls are listed beside,
// each text searched in every line and call listed.
TEST_P(FindTest, MatchesExactlyTheFramesWhoseListedCallsHoldTheText) {
    const Session& s = GetParam();
    emu::Host host(emu::Options{}, s.plugin());
    s.drive(host);
    emu::FrameCalls calls(host);
    host.attach(calls);
    std::vector<std::unique_ptr<emu::FrameMatch>> matches;
    std::vector<std::string> searched;
    for (const Text& t : texts) {
        matches.push_back(std::make_unique<emu::FrameMatch>(t.text));
        searched.push_back(lowered(t.text));
    }
    std::vector<std::set<std::uint64_t>> listed(std::size(texts)), matched(std::size(texts));
    for (std::uint64_t frame = 0; frame < s.frames; ++frame) {
        calls.clear(host.elapsed());
        for (const auto& m : matches) {
            m->begin(host);
            host.attach(*m);
        }
        host.runFrame();
        for (std::size_t t = 0; t < matches.size(); ++t) {
            host.detach(*matches[t]);
            if (matches[t]->end(host)) matched[t].insert(frame);
        }
        for (const std::string& line : listedTexts(calls.json())) {
            const std::string words = lowered(line);
            for (std::size_t t = 0; t < searched.size(); ++t)
                if (words.find(searched[t]) != std::string::npos) listed[t].insert(frame);
        }
    }
    for (std::size_t t = 0; t < std::size(texts); ++t) {
        SCOPED_TRACE(texts[t].name);
        EXPECT_EQ(std::string(texts[t].in).find(s.name[0]) != std::string::npos, !listed[t].empty())
            << "the table says whether the session holds the text";
        EXPECT_EQ(matched[t], listed[t]);
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, FindTest,
                         ::testing::Values(Session{"tour", realPlugin, playTour, 3300},
                                           Session{"storm", realPlugin, storm, 2500},
                                           Session{"odd", oddPlugin, nothing, 120}),
                         CaseName());

// A find goes from frame to frame found, forwards, and to the last one before a frame,
// backwards: the frames a match finds, as the walk through them runs the host.
TEST(Find, GoesToEachFrameMatchedForwardsAndToTheLastBackwards) {
    const struct {
        Session session;
        std::string text;
    } cases[] = {
        {{"tour", realPlugin, playTour, 3300}, "weapon_give"},
        {{"odd", oddPlugin, nothing, 120}, "takes 1 arguments"},
        {{"odd", oddPlugin, nothing, 120}, "draws nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::set<std::uint64_t> matched;
        {
            emu::Host host(emu::Options{}, c.session.plugin());
            c.session.drive(host);
            emu::FrameMatch match(c.text);
            for (std::uint64_t frame = 0; frame < c.session.frames; ++frame) {
                match.begin(host);
                host.attach(match);
                host.runFrame();
                host.detach(match);
                if (match.end(host)) matched.insert(frame);
            }
        }
        ASSERT_GT(matched.size(), 3u);
        EXPECT_EQ(everyFind(c.session, c.text), matched);
        const auto last = [&](std::uint64_t before) -> std::int64_t {
            const auto it = matched.lower_bound(before);
            return it == matched.begin() ? -1 : static_cast<std::int64_t>(*std::prev(it));
        };
        const std::uint64_t middle = *std::next(matched.begin(), 2);
        for (const std::uint64_t from : {c.session.frames, middle, middle + 1}) {
            EXPECT_EQ(findBack(c.session, c.text, static_cast<std::int64_t>(from)), last(from))
                << "from " << from;
        }
    }
}

// ---- the edges of a find

TEST(Find, TakesAnyTextAndRefusesOnlyTheEmptyOne) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    const struct {
        const char* name;
        std::string text;
        bool refused;
    } cases[] = {
        {"empty", "", true},
        {"a NUL", std::string(1, '\0'), false},
        {"every byte", everyByte, false},
        {"a megabyte", std::string(1 << 20, 'a'), false},
        {"not UTF-8", "\xc3\x28\xff", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(emu::Find::refused(c.text) != nullptr, c.refused);
        emu::Host host(emu::Options{}, emu::linkedPlugin());
        host.at(0).tap(emu::vkEnd);
        emu::Find find(c.text, -1, 1, 200);
        while (!find.done())
            find.run(host);
        EXPECT_EQ(find.found(), -1) << "none of these is in any call";
        EXPECT_EQ(host.frame(), c.refused ? 0u : 200u) << "an empty text runs no frame";
    }
}

TEST(Find, LooksOnlyAmongTheFramesPlayed) {
    const struct {
        const char* name;
        std::int64_t from;
        int direction;
        std::uint64_t first, end;
    } cases[] = {
        {"forwards from before the first frame", -1, 1, 0, 50},
        {"forwards from the newest frame", 49, 1, 50, 50},
        {"forwards from past the newest", 500, 1, 50, 50},
        {"backwards from the first frame", 0, -1, 0, 0},
        {"backwards from before the first", -7, -1, 0, 0},
        {"backwards from past the newest", 500, -1, 0, 50},
        {"any negative direction is backwards", 20, -3, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const emu::Find find("x", c.from, c.direction, 50);
        EXPECT_EQ(find.first(), c.first);
        EXPECT_EQ(find.end(), c.end);
        EXPECT_EQ(find.done(), c.first == c.end);
    }
}

// A find forwards stops at the frame found, with the host right after it.
TEST(Find, StopsAtTheFrameFound) {
    emu::Host host(emu::Options{}, emu::linkedPlugin());
    host.at(500).tap(emu::vkEnd);
    emu::Find find("GetAsyncKeyState(END) = down", -1, 1, 1000);
    while (!find.done())
        find.run(host);
    EXPECT_EQ(find.found(), 32) << "End goes down at 512 ms, and is read at once";
    EXPECT_EQ(host.frame(), 33u);
}

// The bytes a call of a native is worded with, which the find rules calls out by, hold every
// byte of any call of it: arguments of every kind, drawn at random, and results.
TEST(Find, NoCallIsWordedOutsideItsNativesBytes) {
    emu::Random random{7};
    const float floats[] = {0.5f, -1e-30f, 3e38f, NAN, INFINITY, -INFINITY, 0.0f, -0.0f};
    const char* const words[] = {"", "a \"quoted\" \\ word", "\x01\x7f\xff", "é"};
    for (const char* name :
         {"draw_rect", "text_add_string", "ped_delete", "weapon_give", "entity_offset_position",
          "char_height", "hash_key", "entity_invincible", "frontend_sound", "line_count"}) {
        const emu::NativeInfo& native = nativeNamed(name);
        const std::bitset<256> bytes = emu::callTextBytes(&native);
        for (int round = 0; round < 200; ++round) {
            emu::NativeCall call;
            call.native = &native;
            call.hash = native.hash;
            call.count = native.argCount + random.below(2);  // a slot too many, now and then
            for (std::size_t n = 0; n < call.count; ++n) {
                call.slots[n] =
                    random.oneIn(4)
                        ? random.below(2)
                        : (std::uint64_t{random.next()} << 32 | random.next()) >> random.below(64);
                if (call.kind(n) == 'f' && random.oneIn(2))
                    call.slots[n] = emu::bitsOfFloat(floats[random.below(std::size(floats))]);
                call.texts[n] = words[random.below(std::size(words))];
                call.outBefore[n] = static_cast<std::int32_t>(random.next());
                call.outAfter[n] = static_cast<std::int32_t>(random.next());
            }
            for (std::uint64_t& r : call.result)
                r = random.oneIn(2) ? emu::bitsOfFloat(floats[random.below(std::size(floats))])
                                    : random.next();
            for (const char c : emu::callText(call))
                ASSERT_TRUE(bytes[static_cast<unsigned char>(c)])
                    << name << ": " << emu::callText(call) << " has '" << c << "'";
        }
    }
    const std::bitset<256> unknown = emu::callTextBytes(nullptr);
    emu::NativeCall call;
    call.count = 2;
    call.slots[0] = UINT64_MAX;
    for (const char c : emu::callText(call))
        EXPECT_TRUE(unknown[static_cast<unsigned char>(c)]) << c;
}

}  // namespace

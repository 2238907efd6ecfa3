// A play session: the terminal's reports, on a clock of the test's, made held keys on the host;
// the ped the menus act on, the calls shown, and the pause in which End does nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "key_repeats.h"
#include "menu_tables.h"
#include "play.h"
#include "play/play_session.h"

using ::testing::HasSubstr;

namespace {

// A fresh host and a play session on it; the terminal's reports are handed over between frames,
// as play reads the keys, and every event is kept.
class Desk {
  public:
    Desk() : host_(hostOptions(), emu::linkedPlugin(), &log), session(host_) {}
    ~Desk() { EXPECT_THAT(host_.faults(), ::testing::IsEmpty()); }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    emu::EventLog log;

  private:
    emu::Host host_;  // before the session, which hears it

  public:
    emu::PlaySession session;

    emu::Host& host() { return host_; }

    // The terminal will report `vk` at each of `times`.
    void report(std::int32_t vk, const std::vector<std::uint32_t>& times) {
        for (const std::uint32_t t : times)
            reports_.emplace(t, vk);
    }

    // Runs the frames that start before `ms`, passing on each report before the first frame at
    // or after its time.
    void playUntil(std::uint32_t ms) {
        while (host_.elapsed() < ms) {
            while (!reports_.empty() && reports_.begin()->first <= host_.elapsed()) {
                session.report(reports_.begin()->second);
                reports_.erase(reports_.begin());
            }
            session.runFrame();
        }
    }

    // Reports a tap of `vk` at `ms` and plays on for 300 ms.
    void tap(std::int32_t vk, std::uint32_t ms) {
        report(vk, {ms});
        playUntil(ms + 300);
    }

    // The active line of the menu on screen.
    std::string active() {
        for (const emu::ScreenLine& line : emu::menuLines(host_.screen()))
            if (line.active) return line.text.substr(0, line.text.find_last_not_of(' ') + 1);
        return "";
    }

    // The menu sounds, one a move, select or leave, from frame `from` on.
    std::size_t sounds(std::uint64_t from) {
        std::size_t n = 0;
        for (const emu::Event* e : log.natives())
            n += e->frame >= from && std::string_view(e->name()) == "frontend_sound";
        return n;
    }

  private:
    static emu::Options hostOptions() {
        emu::Options o;
        o.events = emu::PlaySession::events;
        return o;
    }

    std::multimap<std::uint32_t, std::int32_t> reports_;  // to come: time, key
};

// One tap, one move, whenever in the menu's pace it comes. A tap once lasted 120 ms: read twice
// in the spawn grid, which reads its keys 100 ms after a sideways move, and lost in a list menu
// when it fell early in the 150 ms after a move.
struct TapCase {
    const char* name;
    std::vector<std::int32_t> path;  // taps from the game, 300 ms apart, that open the menu
    std::int32_t vk;                 // tapped twice: once to start a pace, once to test it
};

class Taps : public ::testing::TestWithParam<TapCase> {};

TEST_P(Taps, MoveOnceWheneverTheyCome) {
    const TapCase& c = GetParam();
    // every frame of the longest pace and then some
    for (std::uint32_t offset = 0; offset <= 240; offset += 16) {
        SCOPED_TRACE("the second tap " + std::to_string(offset) + " ms after the first move");
        Desk desk;
        std::uint32_t ms = 0;
        for (const std::int32_t vk : c.path) {
            desk.tap(vk, ms);
            ms += 300;
        }
        const std::uint64_t opened = desk.host().frame();
        ASSERT_FALSE(desk.active().empty());

        desk.report(c.vk, {ms});
        while (desk.sounds(opened) == 0 && desk.host().elapsed() < ms + 300)
            desk.playUntil(static_cast<std::uint32_t>(desk.host().elapsed()) + 1);
        ASSERT_EQ(desk.sounds(opened), 1u) << "the first tap made no move";

        const std::uint64_t second = desk.host().frame();
        desk.tap(c.vk, static_cast<std::uint32_t>(desk.host().elapsed()) + offset);
        desk.playUntil(static_cast<std::uint32_t>(desk.host().elapsed()) + 300);
        EXPECT_EQ(desk.sounds(second), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Taps,
    ::testing::Values(TapCase{"SpawnGridRight", {VK_END, VK_NUMPAD5}, VK_NUMPAD6},
                      TapCase{"SpawnGridLeftFromTheFirstCell", {VK_END, VK_NUMPAD5}, VK_NUMPAD4},
                      TapCase{"SpawnGridPage", {VK_END, VK_NUMPAD5}, VK_NUMPAD2},
                      TapCase{"MainMenuDown", {VK_END}, VK_NUMPAD2},
                      TapCase{"WeaponsMenuUp", {VK_END, VK_NUMPAD2, VK_NUMPAD5}, VK_NUMPAD8}),
    CaseName());

struct WalkCase {
    const char* name;
    std::vector<std::int32_t> path;
    std::int32_t vk;
    std::uint32_t repeatEvery;  // the terminal's repeat interval, after a 500 ms delay
    std::uint32_t paceMs;       // how often the menu reads its keys after a move: whole frames
    std::string first, second;  // the active line after the press and after the first repeat
};

class Walks : public ::testing::TestWithParam<WalkCase> {};

// A key held down for two seconds moves at the press, again once the repeats come, at the menu's
// pace while they do, and not once they stop.
TEST_P(Walks, AHeldKeyMovesAtThePressThenAtTheMenusPaceWhileItRepeats) {
    const WalkCase& c = GetParam();
    Desk desk;
    std::uint32_t ms = 0;
    for (const std::int32_t vk : c.path) {
        desk.tap(vk, ms);
        ms += 300;
    }
    desk.report(c.vk, repeats(ms, 500, c.repeatEvery, ms + 2000));
    std::vector<std::pair<std::uint32_t, std::string>> moves;
    while (desk.host().elapsed() < ms + 3000) {
        const std::string before = desk.active();
        const auto frame = static_cast<std::uint32_t>(desk.host().elapsed());
        desk.playUntil(frame + 1);
        if (desk.active() != before) moves.emplace_back(frame - ms, desk.active());
    }
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[0].second, c.first);
    EXPECT_LT(moves[0].first, 32u);
    EXPECT_EQ(moves[1].second, c.second);
    EXPECT_GE(moves[1].first, 500u);  // not before the first repeat
    EXPECT_LE(moves[1].first, 500u + 32);
    for (std::size_t i = 2; i < moves.size(); ++i) {
        EXPECT_GE(moves[i].first - moves[i - 1].first, c.paceMs) << moves[i].second;
        EXPECT_LE(moves[i].first - moves[i - 1].first, c.paceMs + 16) << moves[i].second;
    }
    // the last repeat, at 2000 ms or a little before, is read at the next reading
    EXPECT_GE(moves.back().first, 2000u - c.repeatEvery - c.paceMs);
    EXPECT_LE(moves.back().first, 2000u + c.paceMs + 16);
}

// The main menu's second and third lines: a walk down from the first reaches them in turn.
const std::string mainSecond = menuCaptions(mainMenu)[1], mainThird = menuCaptions(mainMenu)[2];

INSTANTIATE_TEST_SUITE_P(
    Table, Walks,
    ::testing::Values(
        WalkCase{"MainMenuDown", {VK_END}, VK_NUMPAD2, 33, 160, mainSecond, mainThird},
        WalkCase{"MainMenuDownSlowRepeat", {VK_END}, VK_NUMPAD2, 50, 160, mainSecond, mainThird},
        WalkCase{"SpawnGridRight", {VK_END, VK_NUMPAD5}, VK_NUMPAD6, 33, 112, "FRANKLIN", "TREVOR"},
        WalkCase{"SpawnGridPage", {VK_END, VK_NUMPAD5}, VK_NUMPAD2, 40, 208, "CAT", "PIG"}),
    CaseName());

TEST(Session, MarksTheNewestPedUntilItIsDeletedAndListsTheCallsThatDontDraw) {
    Desk desk;
    desk.tap(VK_END, 0);
    desk.tap(VK_NUMPAD5, 300);  // SPAWN
    desk.tap(VK_NUMPAD5, 600);  // the first cell
    ASSERT_EQ(desk.session.current(), 256);
    desk.tap(VK_NUMPAD6, 900);
    desk.tap(VK_NUMPAD5, 1200);
    ASSERT_EQ(desk.session.current(), 257);

    desk.tap(VK_NUMPAD0, 1500);  // back to the main menu
    std::uint32_t t = 1800;
    for (int n = 0; n < mainMenu.count && desk.active() != "DELETE"; ++n, t += 300)
        desk.tap(VK_NUMPAD2, t);
    ASSERT_EQ(desk.active(), "DELETE");
    desk.tap(VK_NUMPAD5, t);
    EXPECT_EQ(desk.session.current(), 0);
    EXPECT_THAT(desk.host().world().peds, ::testing::SizeIs(1));

    const auto& calls = desk.session.calls();
    EXPECT_THAT(calls, ::testing::Contains(HasSubstr("ped_delete(&257->0)")));
    EXPECT_THAT(calls, ::testing::Contains(HasSubstr("hash_key(\"PLAYER\") = 0x6F0783F5")));
    for (const std::string& call : calls) {
        EXPECT_THAT(call, ::testing::Not(HasSubstr("draw_rect")));
        EXPECT_THAT(call, ::testing::Not(HasSubstr("text_")));
    }
    // the last frame drew the main menu's title and lines, 21 calls each, and did nothing else
    const auto lines = static_cast<std::size_t>(mainMenu.count) + 1;
    EXPECT_EQ(desk.session.frameDrawing(), lines * 21);
    EXPECT_EQ(desk.session.frameCalls(), lines * 21);
}

// After the menu closes the game's loop neither draws nor reads End for about two seconds. The
// session tells how long is left, and an End tapped then is dropped, not acted on later.
TEST(Session, TellsHowLongEndIsIgnoredAfterTheMenuClosesAndDropsEndTappedThen) {
    Desk desk;
    desk.tap(VK_END, 0);
    desk.tap(VK_NUMPAD5, 300);  // SPAWN
    // a spawn waits frames without drawing or reading keys; End is not ignored for it
    desk.report(VK_NUMPAD5, {600});
    for (std::uint32_t t = 600; t < 1200; t += 16) {
        desk.playUntil(t + 1);
        ASSERT_EQ(desk.session.endIgnoredFor(), 0u) << t;
    }
    ASSERT_EQ(desk.session.current(), 256);
    desk.tap(VK_NUMPAD0, 1200);  // back to the main menu
    desk.report(VK_NUMPAD0, {1500});
    desk.playUntil(1500);
    while (!desk.host().screen().draws.empty())
        desk.playUntil(static_cast<std::uint32_t>(desk.host().elapsed()) + 1);
    // the frame that left drew nothing; the game's loop is quiet from the next one on
    const auto closed = static_cast<std::uint32_t>(desk.host().elapsed());
    desk.report(VK_END, {closed + 1000});
    desk.playUntil(closed + 1);
    std::uint32_t left = desk.session.endIgnoredFor();
    EXPECT_GE(left, 1950u);
    EXPECT_LE(left, 2000u);
    while (desk.session.endIgnoredFor() > 0) {
        ASSERT_LT(desk.host().elapsed(), closed + 2100) << "End is never read";
        desk.playUntil(static_cast<std::uint32_t>(desk.host().elapsed()) + 1);
        EXPECT_TRUE(desk.host().screen().draws.empty());
        if (desk.session.endIgnoredFor() > 0) {
            EXPECT_LT(desk.session.endIgnoredFor(), left);
            left = desk.session.endIgnoredFor();
        }
    }
    EXPECT_LE(left, 50u) << "the estimate was short of the time End was ignored";
    EXPECT_TRUE(desk.session.heldKeys().empty()) << "the End tapped in the pause is still down";
    desk.playUntil(static_cast<std::uint32_t>(desk.host().elapsed()) + 300);
    EXPECT_TRUE(desk.host().screen().draws.empty())
        << "the End tapped in the pause opened the menu";
    desk.tap(VK_END, static_cast<std::uint32_t>(desk.host().elapsed()));
    EXPECT_EQ(desk.active(), "SPAWN");
}

}  // namespace

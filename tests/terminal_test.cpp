// The pieces of interactive play that need no terminal: held keys from a terminal's reports,
// the keys it sends, the frame scaled into cells, the world panel, and a play session.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bodyguard/weapons.h"
#include "bodyguards.h"
#include "play.h"
#include "play/held_keys.h"
#include "play/play_session.h"
#include "play/screen_cells.h"
#include "play/terminal_keys.h"
#include "play/world_panel.h"

#define NCURSES_NOMACROS
#include <curses.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// ---- held keys

std::vector<std::uint32_t> repeats(std::uint32_t from, std::uint32_t delay, std::uint32_t every,
                                   std::uint32_t until) {
    std::vector<std::uint32_t> out{from};
    for (std::uint32_t t = from + delay; t <= until; t += every)
        out.push_back(t);
    return out;
}

struct HoldCase {
    const char* name;
    std::vector<std::uint32_t> reports;     // of NUMPAD2, handed over before the next frame
    std::vector<std::uint32_t> readsKey;    // frames that read NUMPAD2
    std::vector<std::uint32_t> readsOther;  // frames that read End and not NUMPAD2
    std::vector<std::pair<std::uint32_t, bool>> changes;  // NUMPAD2 down or up, at these frames
};

class Holds : public ::testing::TestWithParam<HoldCase> {};

// Frames every 16 ms from the first report on, times counted from it.
TEST_P(Holds, GoDownAtAReportAndUpOnceReadOrOfNoUse) {
    const HoldCase& c = GetParam();
    auto has = [](const std::vector<std::uint32_t>& frames, std::uint32_t t) {
        return std::find(frames.begin(), frames.end(), t) != frames.end();
    };
    emu::HeldKeys keys;
    std::vector<std::pair<std::uint32_t, bool>> changes;
    const std::uint32_t start = c.reports.front();
    std::size_t next = 0;
    for (std::uint32_t t = 0; t <= 1200; t += 16) {
        for (; next < c.reports.size() && c.reports[next] - start <= t; ++next)
            if (keys.report(VK_NUMPAD2, start + t)) changes.emplace_back(t, true);
        if (has(c.readsOther, t)) keys.read(VK_END, false);
        if (has(c.readsKey, t)) keys.read(VK_NUMPAD2, keys.held(VK_NUMPAD2));
        for (const std::int32_t vk : keys.endFrame(start + t + 16)) {
            EXPECT_EQ(vk, VK_NUMPAD2);
            changes.emplace_back(t + 16, false);
        }
    }
    EXPECT_EQ(changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Holds,
    ::testing::Values(
        HoldCase{"UpAfterTheFrameThatReadIt", {1000}, {0}, {}, {{0, true}, {16, false}}},
        // a menu that reads its keys 200 ms after a selection
        HoldCase{"WaitsForTheNextReading", {1000}, {208}, {}, {{0, true}, {224, false}}},
        HoldCase{"ReadAgainOnlyIfPressedAgain",
                 {1000, 1040},
                 {16, 112, 224},
                 {},
                 {{0, true}, {32, false}, {48, true}, {128, false}}},
        HoldCase{
            "TwoTapsBeforeAReadingAreOne", {1000, 1040}, {112, 224}, {}, {{0, true}, {128, false}}},
        // a list menu reads no keypad arrow but 8 and 2; the loop of the game reads only End
        HoldCase{"UpAfterAReadingOfOtherKeys", {1000}, {}, {32}, {{0, true}, {48, false}}},
        // no reading at all: the pause after the menu closes
        HoldCase{"UpOnceUnreadForUnreadMs", {1000}, {}, {}, {{0, true}, {304, false}}},
        HoldCase{
            "RepeatsKeepAnUnreadKeyDown", {1000, 1250, 1500}, {}, {}, {{0, true}, {816, false}}},
        // a desktop terminal's repeats, every 33 ms after 500 ms, read at a 150 ms pace
        HoldCase{"HeldAndRead",
                 repeats(1000, 500, 33, 1800),
                 {0, 160, 512, 672},
                 {},
                 {{0, true},
                  {16, false},
                  {512, true},
                  {528, false},
                  {544, true},
                  {688, false},
                  {704, true},
                  {1104, false}}},
        HoldCase{
            "ClockWraps", {0xffffff00u, 0xffffff00u + 200}, {}, {}, {{0, true}, {512, false}}}),
    CaseName());

TEST(HeldKeys, KeysAreHeldAndGoUpEachOnItsOwn) {
    emu::HeldKeys keys;
    EXPECT_TRUE(keys.report(VK_END, 0));
    EXPECT_TRUE(keys.report(VK_NUMPAD2, 0));
    EXPECT_TRUE(keys.report(VK_NUMPAD5, 0));
    EXPECT_FALSE(keys.report(VK_END, 0));
    EXPECT_THAT(keys.keys(), ElementsAre(VK_END, VK_NUMPAD2, VK_NUMPAD5));
    keys.read(VK_NUMPAD5, true);
    keys.read(VK_NUMPAD2, true);
    keys.read(VK_END, false);  // read but up: the host had not applied it yet
    EXPECT_THAT(keys.endFrame(16), ElementsAre(VK_NUMPAD2, VK_NUMPAD5));
    EXPECT_THAT(keys.keys(), ElementsAre(VK_END));
    EXPECT_THAT(keys.endFrame(32), ElementsAre());
    EXPECT_THAT(keys.endFrame(300), ElementsAre(VK_END));
}

// ---- terminal keys

struct KeysCase {
    const char* name;
    std::vector<int> sent;      // key codes and bytes, as curses gives them
    std::vector<int> expected;  // the game keys they make, in order
};

class Keys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(Keys, AreTheGameKeysOfPlay) {
    emu::TerminalKeys keys;
    std::vector<int> made;
    for (const int ch : GetParam().sent)
        if (const int vk = keys.feed(ch); vk != 0) made.push_back(vk);
    EXPECT_EQ(made, GetParam().expected);
}

constexpr int esc = 27, quit = emu::TerminalKeys::quit;

INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(KeysCase{"Digits", {'0', '5', '9'}, {VK_NUMPAD0, VK_NUMPAD5, VK_NUMPAD0 + 9}},
                      KeysCase{"Arrows",
                               {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT},
                               {VK_NUMPAD8, VK_NUMPAD2, VK_NUMPAD4, VK_NUMPAD6}},
                      KeysCase{
                          "Enter", {'\r', '\n', KEY_ENTER}, {VK_NUMPAD5, VK_NUMPAD5, VK_NUMPAD5}},
                      KeysCase{"ApplicationKeypad",
                               {esc, 'O', 'p', esc, 'O', 'r', esc, 'O', 'y', esc, 'O', 'M'},
                               {VK_NUMPAD0, VK_NUMPAD2, VK_NUMPAD0 + 9, VK_NUMPAD5}},
                      KeysCase{"EndAsAnyTerminalSendsIt",
                               {KEY_END, esc, '[', '4', '~', esc, '[', 'F', esc, 'O', 'F'},
                               {VK_END, VK_END, VK_END, VK_END}},
                      KeysCase{"Backspace", {KEY_BACKSPACE, 127, 8}, {VK_BACK, VK_BACK, VK_BACK}},
                      KeysCase{"Quit", {3, KEY_F(10), esc, '[', '2', '1', '~'}, {quit, quit, quit}},
                      KeysCase{"LoneEscapeThenAKey", {esc, '2'}, {VK_NUMPAD2}},
                      KeysCase{"OtherKeysAndSequencesAreDropped",
                               {'a', KEY_F(5), esc, '[', '1', '5', '~', esc, 'O', 'P', '2'},
                               {VK_NUMPAD2}}),
    CaseName());

// ---- a play session: the terminal's reports on a clock of the test's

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

INSTANTIATE_TEST_SUITE_P(
    Table, Walks,
    ::testing::Values(
        WalkCase{"MainMenuDown", {VK_END}, VK_NUMPAD2, 33, 160, "WEAPONS", "APPEARANCE"},
        WalkCase{"MainMenuDownSlowRepeat", {VK_END}, VK_NUMPAD2, 50, 160, "WEAPONS", "APPEARANCE"},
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
    for (const std::uint32_t t : {1800u, 2100u, 2400u, 2700u, 3000u})
        desk.tap(VK_NUMPAD2, t);
    ASSERT_EQ(desk.active(), "DELETE");
    desk.tap(VK_NUMPAD5, 3300);
    EXPECT_EQ(desk.session.current(), 0);
    EXPECT_THAT(desk.host().world().peds, ::testing::SizeIs(1));

    const auto& calls = desk.session.calls();
    EXPECT_THAT(calls, ::testing::Contains(HasSubstr("ped_delete(&257->0)")));
    EXPECT_THAT(calls, ::testing::Contains(HasSubstr("hash_key(\"PLAYER\") = 0x6F0783F5")));
    for (const std::string& call : calls) {
        EXPECT_THAT(call, ::testing::Not(HasSubstr("draw_rect")));
        EXPECT_THAT(call, ::testing::Not(HasSubstr("text_")));
    }
    // the last frame drew the main menu's eight lines, 21 calls each, and did nothing else
    EXPECT_EQ(desk.session.frameDrawing(), 8u * 21u);
    EXPECT_EQ(desk.session.frameCalls(), 8u * 21u);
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

// ---- the frame in terminal cells

struct Size {
    int cols, rows;
};
const Size sizes[] = {{63, 20}, {63, 23}, {79, 27}, {90, 31}, {120, 22}, {160, 45}, {200, 60}};

// Where the first `prefix` of a text stands in the cells: the first match at a word's start.
std::pair<int, int> find(const emu::Cells& cells, const std::string& prefix) {
    for (int row = 0; row < cells.rows; ++row) {
        const std::string text = cells.rowText(row);
        for (std::size_t at = text.find(prefix); at != std::string::npos;
             at = text.find(prefix, at + 1))
            if (at == 0 || text[at - 1] == ' ') return {static_cast<int>(at), row};
    }
    return {-1, -1};
}

std::string trimmed(const std::string& text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(Play, MenuLinesStandOnTheirRectanglesARowEachAtEveryTerminalSize) {
    openMainMenu();
    press(VK_NUMPAD2, 200);
    const std::vector<emu::ScreenLine> lines = emu::menuLinesByPosition(host().screen());
    ASSERT_EQ(lines.size(), 8u);
    for (const Size size : sizes) {
        const emu::Cells cells = emu::toCells(host().screen(), size.cols, size.rows);
        int previousRow = -1;
        for (const emu::ScreenLine& line : lines) {
            const std::string text = trimmed(line.text);
            const auto [col, row] = find(cells, text.substr(0, 4));
            ASSERT_GE(row, 0) << text << " at " << size.cols << "x" << size.rows;
            EXPECT_GT(row, previousRow) << text << " at " << size.cols << "x" << size.rows;
            previousRow = row;
            EXPECT_EQ(cells.at(col, row).bg, line.rectColour) << text << " at " << size.cols;
            EXPECT_EQ(cells.at(col, row).fg, line.textColour) << text << " at " << size.cols;
            // the rectangle runs on to the right of the text's start
            EXPECT_EQ(cells.at(col + 3, row).bg, line.rectColour) << text << " at " << size.cols;
        }
    }
}

TEST_F(Play, SpawnGridCellsStayInOneRowAndApartAtEveryTerminalSize) {
    enter({0});
    step(VK_NUMPAD6, 2);  // TREVOR
    std::vector<emu::ScreenLine> cellsShown = emu::menuLinesByPosition(host().screen());
    ASSERT_EQ(cellsShown.size(), 11u);
    cellsShown.erase(cellsShown.begin());  // the title
    for (const Size size : sizes) {
        const emu::Cells cells = emu::toCells(host().screen(), size.cols, size.rows);
        std::vector<int> starts;
        int gridRow = -1;
        for (const emu::ScreenLine& line : cellsShown) {
            const auto [col, row] = find(cells, line.text.substr(0, 3));
            ASSERT_GE(row, 0) << line.text << " at " << size.cols << "x" << size.rows;
            if (gridRow < 0) gridRow = row;
            EXPECT_EQ(row, gridRow) << line.text << " at " << size.cols << "x" << size.rows;
            EXPECT_EQ(cells.at(col, row).bg, line.rectColour) << line.text << " at " << size.cols;
            starts.push_back(col);
        }
        EXPECT_EQ(cells.at(starts[2], gridRow).bg, (emu::Rgba{255, 255, 255, 255}));
        for (std::size_t i = 1; i < starts.size(); ++i) {
            ASSERT_LT(starts[i - 1], starts[i]);
            bool gap = false;
            for (int col = starts[i - 1]; col < starts[i]; ++col)
                gap = gap || cells.at(col, gridRow).bg == emu::backdrop;
            EXPECT_TRUE(gap) << "no gap before " << cellsShown[i].text << " at " << size.cols;
        }
    }
}

// The active line is drawn 4 px higher than the others and taller; at play's screen heights no
// line moves a row as the active line passes it, and the lines stay evenly spaced.
TEST_F(Play, MenuLinesKeepTheirRowsWhicheverLineIsActive) {
    enter({1});                       // WEAPONS: eleven lines
    std::vector<emu::Screen> frames;  // with each line active in turn
    for (int a = 0; a < 11; ++a) {
        frames.push_back(host().screen());
        step(VK_NUMPAD2);
    }
    for (int available = 20; available <= 70; ++available) {
        const int rows = emu::steadyRows(available);
        ASSERT_LE(rows, available);
        ASSERT_GT(rows, available - emu::menuPitchRows);
        for (const int cols : {63, 79, 120}) {
            SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
            std::vector<int> first;
            for (std::size_t a = 0; a < frames.size(); ++a) {
                const emu::Cells cells = emu::toCells(frames[a], cols, rows);
                std::vector<int> at;  // the rows of the title and the eleven lines, top down
                for (const emu::ScreenLine& line : emu::menuLinesByPosition(frames[a])) {
                    const auto [col, row] = find(cells, trimmed(line.text).substr(0, 5));
                    ASSERT_GE(row, 0) << line.text;
                    at.push_back(row);
                    EXPECT_EQ(cells.at(col, row).bg, line.rectColour) << line.text;
                }
                ASSERT_EQ(at.size(), 12u);
                if (a == 0) first = at;
                EXPECT_EQ(at, first) << "with line " << a << " active";
                for (std::size_t i = 2; i < at.size(); ++i)
                    EXPECT_EQ(at[i] - at[i - 1], rows / emu::menuPitchRows) << "line " << i - 1;
                EXPECT_LT(at[0], at[1]);
            }
        }
    }
}

// Spawn grid labels wider than their cells end in the cut mark and keep to their own cell; the
// title, alone on its row, runs on. Page 2 ends in SHARKHAMMER, the widest caption of the two.
TEST_F(Play, CutLabelsEndInAMarkAndKeepToTheirCell) {
    enter({0});
    std::vector<emu::Screen> pages{host().screen()};
    step(VK_NUMPAD2);
    pages.push_back(host().screen());
    int cut = 0;
    for (const emu::Screen& page : pages) {
        const std::vector<emu::ScreenLine> lines = emu::menuLinesByPosition(page);
        ASSERT_EQ(lines.size(), 11u);
        for (const int cols : {63, 79, 99, 120, 160}) {
            const emu::Cells cells = emu::toCells(page, cols, 20);
            EXPECT_THAT(cells.rowText(find(cells, "SPAWN").second),
                        HasSubstr(trimmed(lines[0].text)));
            const int row = find(cells, trimmed(lines[1].text).substr(0, 3)).second;
            ASSERT_GT(row, find(cells, "SPAWN").second);
            const std::string grid = cells.rowText(row);
            for (std::size_t i = 1, from = 0; i < lines.size(); ++i) {
                const std::string caption = trimmed(lines[i].text);
                SCOPED_TRACE(caption + " at " + std::to_string(cols) + " columns");
                // the labels from left to right, each after the one before
                from = grid.find(caption.substr(0, 2), from);
                ASSERT_NE(from, std::string::npos);
                const int start = static_cast<int>(from);
                int end = start;  // past the last cell the label takes
                while (end < cols && cells.at(end, row).ch != ' ' &&
                       cells.at(end - 1, row).ch != emu::cutMark)
                    ++end;
                for (int col = start; col < end; ++col)
                    EXPECT_EQ(cells.at(col, row).bg, lines[i].rectColour) << "column " << col;
                const std::string shown = grid.substr(from, static_cast<std::size_t>(end - start));
                from += shown.size();
                if (shown.back() == emu::cutMark) {
                    ++cut;
                    EXPECT_EQ(shown.substr(0, shown.size() - 1),
                              caption.substr(0, shown.size() - 1));
                    EXPECT_LT(shown.size(), caption.size());
                } else {
                    EXPECT_EQ(shown, caption);
                }
            }
        }
    }
    EXPECT_GT(cut, 10) << "the narrow grids cut no label";
}

TEST(Cells, RectanglesOffTheGridOrOfNoSizeFillNothingAndHugeOnesFillAll) {
    const emu::Rgba red{255, 0, 0, 255};
    emu::Screen screen;
    for (const emu::RectDraw r :
         {emu::RectDraw{2.0f, 0.5f, 0.5f, 0.5f, red}, emu::RectDraw{0.5f, 0.5f, 0.0f, 0.5f, red},
          emu::RectDraw{0.5f, 0.5f, -0.2f, 0.5f, red}, emu::RectDraw{0.5f, -1.0f, 0.5f, 0.5f, red}})
        screen.draws.push_back(emu::Draw{emu::Draw::Kind::rect, {}, r});
    for (const emu::Cell& c : emu::toCells(screen, 10, 5).cells)
        EXPECT_EQ(c.bg, emu::backdrop);

    screen.draws.push_back(
        emu::Draw{emu::Draw::Kind::rect, {}, emu::RectDraw{0.5f, 0.5f, 1e30f, 1e30f, red}});
    for (const emu::Cell& c : emu::toCells(screen, 10, 5).cells)
        EXPECT_EQ(c.bg, red);
    EXPECT_TRUE(emu::toCells(screen, 0, 0).cells.empty());
}

TEST(Cells, NearestPaletteColours) {
    EXPECT_EQ(emu::nearestPaletteColour({255, 255, 255, 255}, 256), 231);
    EXPECT_EQ(emu::nearestPaletteColour({0, 0, 0, 255}, 256), 16);
    EXPECT_EQ(emu::nearestPaletteColour({255, 51, 51, 255}, 256), 203);
    EXPECT_EQ(emu::nearestPaletteColour({128, 128, 128, 255}, 256), 244);  // a grey, not the cube
    EXPECT_EQ(emu::nearestPaletteColour({255, 51, 51, 255}, 8), 1);
    EXPECT_EQ(emu::nearestPaletteColour({255, 255, 255, 255}, 8), 7);
}

// ---- the world panel

TEST(WorldPanel, ShowsTheGroupAndEveryPedNewestFirstWithTheCurrentMarked) {
    EXPECT_THAT(
        emu::worldPanel(emu::worldView(twoBodyguards(), 258), 40, 30),
        ElementsAre("the menus act on ped 258, marked >", "player ped 128, group 1, formation 2",
                    "members: 256, 258", "", "> ped 258 a_c_cow",
                    "    group 1, invincible, blip 259", "    look: variation 3, no props",
                    "    weapons: PISTOL, 0x12345678, KNIFE", "", "  ped 256 s_m_y_marine_01",
                    "    group 1, vulnerable, no blip", "    look: default, no props",
                    "    weapons: none"));
    // long lists wrap under themselves
    EXPECT_THAT(emu::worldPanel(emu::worldView(twoBodyguards(), 0), 24, 30),
                ::testing::IsSupersetOf({"    weapons: PISTOL,", "      0x12345678, KNIFE"}));
}

// Twelve bodyguards with long handles, the newest with every weapon: the panel at any size
// keeps to it, cuts no word or number, and counts what it leaves out.
TEST(WorldPanel, KeepsToItsSizeCutsNoNumberAndCountsWhatItLeavesOut) {
    emu::World world;
    world.playerGroup = 2000000001;
    world.groups[world.playerGroup].formation = 3;
    for (std::int32_t i = 0; i < 12; ++i) {
        emu::Ped& ped = world.peds[2000000100 + i];
        ped.model = emu::hashKey("s_m_y_marine_01");
        ped.group = world.playerGroup;
    }
    for (const WeaponCategory& category : weaponCatalogue)
        for (std::int32_t i = 0; i < category.menu.count; ++i)
            world.peds[2000000111].weapons.push_back({category.weapons[i].key != nullptr
                                                          ? emu::hashKey(category.weapons[i].key)
                                                          : category.weapons[i].hash,
                                                      1, false});
    const emu::WorldView view = emu::worldView(world, 2000000111);

    // every word of the panel at its full size, and how many lines each ped takes there
    auto words = [](const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            std::istringstream in(line);
            for (std::string word; in >> word;)
                out.push_back(word);
        }
        return out;
    };
    const std::vector<std::string> whole = words(emu::worldPanel(view, 1000, 1000));

    for (const int width : {35, 40, 50, 80}) {
        for (const int height : {8, 12, 20, 30, 45}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            const std::vector<std::string> panel = emu::worldPanel(view, width, height);
            EXPECT_LE(panel.size(), static_cast<std::size_t>(height));
            for (const std::string& line : panel)
                EXPECT_LE(line.size(), static_cast<std::size_t>(width)) << line;
            std::size_t peds = 0, more = 0;
            for (const std::string& line : panel) {
                if (line.rfind("> ped ", 0) == 0 || line.rfind("  ped ", 0) == 0) ++peds;
                if (line.rfind('+', 0) == 0) {
                    ASSERT_THAT(line, ::testing::MatchesRegex("\\+[0-9]+ more peds?"));
                    more = std::stoul(line.substr(1));
                }
            }
            EXPECT_EQ(panel.back()[0] == '+', more > 0);
            EXPECT_EQ(peds + more, 12u) << "the peds left out are miscounted";
            // the game screen beside the panel is 20 rows at least
            if (height >= 20) {
                EXPECT_GE(peds, 1u) << "the newest ped is always shown";
            }
            // nor a name parted from its value
            for (const std::string& line : panel) {
                const std::vector<std::string> w = words({line});
                if (w.empty()) continue;
                const bool name = w.back() == "ped" || w.back() == "group" ||
                                  w.back() == "formation" || w.back() == "blip";
                EXPECT_FALSE(w.back() == "no" ||
                             (name && (w.size() < 2 || w[w.size() - 2] != "no")))
                    << line;
            }
            for (const std::string& word : words(panel)) {
                const bool count = word[0] == '+' || word == "more" || word == "peds";
                EXPECT_TRUE(count || std::find(whole.begin(), whole.end(), word) != whole.end())
                    << "'" << word << "' was cut from a word of the whole panel";
            }
        }
    }
    // the newest ped's weapons, cut short, say how many are left out
    const std::vector<std::string> small = emu::worldPanel(view, 35, 20);
    EXPECT_THAT(small, ::testing::Contains(::testing::EndsWith(" more")));
    EXPECT_EQ(small.back(), "+11 more peds");
}

}  // namespace

// The pieces of interactive play that need no terminal: held keys from a terminal's reports,
// the keys it sends, the frame scaled into cells, the world panel, and a play session.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bodyguard/weapons.h"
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

struct HoldCase {
    const char* name;
    std::vector<std::uint32_t> reports;  // of NUMPAD2, at these times
    // the times at which it goes down and up, checking every millisecond up to the last report
    // plus a second
    std::vector<std::pair<std::uint32_t, bool>> changes;
};

class Holds : public ::testing::TestWithParam<HoldCase> {};

TEST_P(Holds, GoDownAtAPressAndUpOnceNoRepeatHasComeForHoldMs) {
    const HoldCase& c = GetParam();
    constexpr std::uint32_t hold = emu::HeldKeys::holdMs;
    static_assert(hold > 100 && hold < 150, "slower than a repeat, faster than the menus' pace");

    emu::HeldKeys keys;
    std::vector<std::pair<std::uint32_t, bool>> changes;
    std::size_t next = 0;
    const std::uint32_t start = c.reports.front();
    for (std::uint32_t t = start; t != c.reports.back() + 1000; ++t) {
        for (const std::int32_t vk : keys.lapse(t)) {
            EXPECT_EQ(vk, VK_NUMPAD2);
            changes.emplace_back(t - start, false);
        }
        for (; next < c.reports.size() && c.reports[next] == t; ++next)
            if (keys.report(VK_NUMPAD2, t)) changes.emplace_back(t - start, true);
        EXPECT_EQ(keys.held(VK_NUMPAD2), !changes.empty() && changes.back().second) << t;
    }
    EXPECT_EQ(changes, c.changes);
}

std::vector<std::uint32_t> repeats(std::uint32_t from, std::uint32_t delay, std::uint32_t every,
                                   std::uint32_t until) {
    std::vector<std::uint32_t> out{from};
    for (std::uint32_t t = from + delay; t <= until; t += every)
        out.push_back(t);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Holds,
    ::testing::Values(
        HoldCase{"Tap", {1000}, {{0, true}, {120, false}}},
        HoldCase{"TwoQuickTaps", {1000, 1080}, {{0, true}, {200, false}}},
        HoldCase{"TwoSlowTaps", {1000, 1300}, {{0, true}, {120, false}, {300, true}, {420, false}}},
        // a desktop terminal: the first repeat after 500 ms, then one every 33 ms
        HoldCase{"Held",
                 repeats(1000, 500, 33, 2000),
                 {{0, true}, {120, false}, {500, true}, {995 + 120, false}}},
        // the slowest repeat a terminal is usually set to: ten a second
        HoldCase{"HeldSlowRepeat",
                 repeats(1000, 250, 100, 2000),
                 {{0, true}, {120, false}, {250, true}, {1070, false}}},
        // the clock's 32 bits wrap while the key is held
        HoldCase{"ClockWraps",
                 {0xffffff00u, 0xffffff00u + 60, 0xffffff00u + 120, 0xffffff00u + 180},
                 {{0, true}, {300, false}}}),
    CaseName());

TEST(HeldKeys, KeysAreHeldAndLapseEachOnItsOwn) {
    emu::HeldKeys keys;
    EXPECT_TRUE(keys.report(VK_END, 0));
    EXPECT_TRUE(keys.report(VK_NUMPAD2, 50));
    EXPECT_FALSE(keys.report(VK_END, 100));
    EXPECT_THAT(keys.keys(), ElementsAre(VK_END, VK_NUMPAD2));
    EXPECT_THAT(keys.lapse(170), ElementsAre(VK_NUMPAD2));
    EXPECT_THAT(keys.lapse(219), ElementsAre());
    EXPECT_THAT(keys.lapse(220), ElementsAre(VK_END));
    EXPECT_THAT(keys.keys(), ElementsAre());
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

class Session : public Play {
  protected:
    Session() { options.events = emu::eventBit(emu::EventKind::native); }

    std::multimap<std::uint32_t, std::int32_t> reports;  // to come: time, key

    emu::PlaySession& session() {
        if (!session_) session_.emplace(host());
        return *session_;
    }

    // The terminal will report `vk` at each of `times`.
    void report(std::int32_t vk, const std::vector<std::uint32_t>& times) {
        for (const std::uint32_t t : times)
            reports.emplace(t, vk);
    }

    // Runs the frames that start before `ms`, passing on each report before the first frame at
    // or after its time, as play reads the keys between frames.
    void playUntil(std::uint32_t ms) {
        while (host().elapsed() < ms) {
            while (!reports.empty() && reports.begin()->first <= host().elapsed()) {
                session().report(reports.begin()->second);
                reports.erase(reports.begin());
            }
            session().runFrame();
        }
    }

    // Reports a tap of `vk` at `ms` and plays on for 300 ms.
    void tap(std::int32_t vk, std::uint32_t ms) {
        report(vk, {ms});
        playUntil(ms + 300);
    }

    // The active line of the menu on screen.
    std::string active() {
        for (const emu::ScreenLine& line : emu::menuLines(host().screen()))
            if (line.active) return line.text.substr(0, line.text.find_last_not_of(' ') + 1);
        return "";
    }

  private:
    std::optional<emu::PlaySession> session_;
};

// The terminal reports End, then a held NUMPAD2: a press, then repeats from 500 ms on. The menu
// moves at the press, again once the repeats come, and every 150 ms while they do.
TEST_F(Session, AHeldKeyWalksDownTheListEvery150Ms) {
    tap(VK_END, 0);
    ASSERT_EQ(active(), "SPAWN");

    report(VK_NUMPAD2, repeats(400, 500, 33, 1500));
    std::vector<std::pair<std::uint32_t, std::string>> moves;
    while (host().elapsed() < 1700) {
        const std::string before = active();
        const std::uint32_t frame = host().elapsed();
        playUntil(frame + 1);
        if (active() != before) moves.emplace_back(frame, active());
    }
    ASSERT_EQ(moves.size(), 6u);
    EXPECT_EQ(moves[0].second, "WEAPONS");
    EXPECT_LT(moves[0].first, 400u + 32);
    EXPECT_EQ(moves[1].second, "APPEARANCE");
    EXPECT_GE(moves[1].first, 900u);  // not before the first repeat
    for (std::size_t i = 2; i < moves.size(); ++i) {
        EXPECT_GE(moves[i].first - moves[i - 1].first, 150u) << moves[i].second;
        EXPECT_LE(moves[i].first - moves[i - 1].first, 150u + 32) << moves[i].second;
    }
    EXPECT_EQ(active(), "DISMISS ALL");
}

TEST_F(Session, MarksTheNewestPedUntilItIsDeletedAndListsTheCallsThatDontDraw) {
    tap(VK_END, 0);
    tap(VK_NUMPAD5, 300);  // SPAWN
    tap(VK_NUMPAD5, 600);  // the first cell
    ASSERT_EQ(session().current(), 256);
    tap(VK_NUMPAD6, 900);
    tap(VK_NUMPAD5, 1200);
    ASSERT_EQ(session().current(), 257);

    tap(VK_NUMPAD0, 1500);  // back to the main menu
    for (const std::uint32_t t : {1800u, 2100u, 2400u, 2700u, 3000u})
        tap(VK_NUMPAD2, t);
    ASSERT_EQ(active(), "DELETE");
    tap(VK_NUMPAD5, 3300);
    EXPECT_EQ(session().current(), 0);
    EXPECT_THAT(host().world().peds, ::testing::SizeIs(1));

    const auto& calls = session().calls();
    EXPECT_THAT(calls, ::testing::Contains(HasSubstr("ped_delete(&257->0)")));
    EXPECT_THAT(calls, ::testing::Contains(HasSubstr("hash_key(\"PLAYER\") = 0x6F0783F5")));
    for (const std::string& call : calls) {
        EXPECT_THAT(call, ::testing::Not(HasSubstr("draw_rect")));
        EXPECT_THAT(call, ::testing::Not(HasSubstr("text_")));
    }
    // the last frame drew the main menu's eight lines, 21 calls each, and did nothing else
    EXPECT_EQ(session().frameDrawing(), 8u * 21u);
    EXPECT_EQ(session().frameCalls(), 8u * 21u);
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
    emu::World world;
    world.groups[1].formation = 2;
    emu::Ped& older = world.peds[256];
    older.model = emu::hashKey("s_m_y_marine_01");
    older.group = 1;
    emu::Ped& newer = world.peds[258];
    newer.model = emu::hashKey("a_c_cow");
    newer.group = 1;
    newer.invincible = true;
    newer.variation = 3;
    newer.weapons = {{0x1B06D571, 250, true}, {0x12345678, 1, false}, {0x99B507EA, 1, false}};
    world.blips[259] = emu::MapBlip{258, 1};

    EXPECT_THAT(
        emu::worldPanel(world, 258, 40),
        ElementsAre("player ped 128, group 1, formation 2", "members: 256, 258", "",
                    "> ped 258 a_c_cow", "    group 1, invincible, blip 259",
                    "    look: variation 3, no props", "    weapons: PISTOL, 0x12345678, KNIFE", "",
                    "  ped 256 s_m_y_marine_01", "    group 1, vulnerable, no blip",
                    "    look: default, no props", "    weapons: none"));
    // long lists wrap under themselves
    EXPECT_THAT(emu::worldPanel(world, 0, 24),
                ::testing::IsSupersetOf({"    weapons: PISTOL,", "      0x12345678, KNIFE"}));
}

// Every weapon the menus give has its name in the emulated game, the same as the menu line's.
TEST(WorldPanel, NamesEveryWeaponOfTheCatalogueAsItsMenuLine) {
    int named = 0;
    for (const WeaponCategory& category : weaponCatalogue) {
        for (std::int32_t i = 0; i < category.menu.count; ++i) {
            const WeaponRef& w = category.weapons[i];
            const std::uint32_t hash = w.key != nullptr ? emu::hashKey(w.key) : w.hash;
            EXPECT_EQ(emu::weaponName(hash), category.menu.items[i].caption);
            ++named;
        }
    }
    EXPECT_EQ(named, 56);
}

}  // namespace

// The list-menu loop, driven through the main menu: pacing, keys, wrap, sounds and drawing.
#include "menu_tables.h"
#include "play.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The line the menu opens on in most of these: it acts at once and opens no other menu.
const std::int32_t dismissAll = lineOf(mainMenu, "DISMISS ALL");

// The line `moved` lines from `line` in the main menu, wrapping at both ends.
std::int32_t mainMenuLine(std::int32_t line, std::int32_t moved) {
    return (line + moved + mainMenu.count) % mainMenu.count;
}

template <typename T>
std::vector<T> gaps(const std::vector<T>& values) {
    std::vector<T> out;
    for (std::size_t i = 1; i < values.size(); ++i)
        out.push_back(values[i] - values[i - 1]);
    return out;
}

// ---- pacing, to the millisecond: at 1 ms frames a period that is 1 ms off, or a phase that
// ends at its period instead of before it, moves a reading

class Pace : public Play, public ::testing::WithParamInterface<PaceCase> {};

// A new menu reads nothing for 150 ms; then a move waits 150 ms, a selection 200 ms, and a
// reading with no key down is followed by one on the very next frame. The menu opens on DISMISS
// ALL, whose selection acts at once and opens no other menu.
TEST_P(Pace, KeyReadingsComeAtThePeriodOfTheLastAction) {
    options.frameMs = 1;
    options.events = emu::eventBit(emu::EventKind::key);
    host().runFrame();  // the script starts, on line 0
    scriptState.mainMenuIndex = dismissAll;
    host().at(1).tap(VK_END);
    if (GetParam().held != 0) host().at(1).down(GetParam().held);
    host().runUntil(800);
    const std::vector<std::uint32_t> ticks = readingTicks(VK_NUMPAD5);
    ASSERT_GE(ticks.size(), 4u);
    EXPECT_EQ(ticks[0] - scriptState.menuKeyTick, 150u);
    const std::vector<std::uint32_t> g = gaps(ticks);
    EXPECT_THAT(std::vector(g.begin(), g.begin() + 3), ::testing::Each(GetParam().gapMs));
}

INSTANTIATE_TEST_SUITE_P(Table, Pace,
                         ::testing::Values(PaceCase{"NoKey", 0, 1},
                                           PaceCase{"MoveDown", VK_NUMPAD2, 150},
                                           PaceCase{"MoveUp", VK_NUMPAD8, 150},
                                           PaceCase{"Select", VK_NUMPAD5, 200}),
                         CaseName());

// ---- keys down together

struct ChordCase {
    const char* name;
    std::vector<std::int32_t> keys;
    bool stays;              // the menu is still open afterwards
    std::int32_t moved;      // the lines the active line moved, wrapping
    std::size_t dismissals;  // DISMISS ALL selected
};

class Chord : public Play, public ::testing::WithParamInterface<ChordCase> {};

// From DISMISS ALL, the keys go down together for one reading.
TEST_P(Chord, TheFirstRuleThatAppliesWins) {
    host().runFrame();
    scriptState.mainMenuIndex = dismissAll;
    openMainMenu(0);
    const std::size_t soundsBefore = calls("frontend_sound").size();

    for (const std::int32_t vk : GetParam().keys)
        host().at(700).tap(vk, 60);
    host().runUntil(1100);

    EXPECT_EQ(!shown().empty(), GetParam().stays);
    EXPECT_EQ(scriptState.mainMenuIndex, mainMenuLine(dismissAll, GetParam().moved));
    EXPECT_EQ(calls("group_dismiss").size(), GetParam().dismissals);
    EXPECT_EQ(calls("frontend_sound").size(), soundsBefore + 1);  // one action, one sound
}

INSTANTIATE_TEST_SUITE_P(
    Table, Chord,
    ::testing::Values(ChordCase{"SelectBeatsLeave", {VK_NUMPAD5, VK_NUMPAD0}, true, 0, 1},
                      ChordCase{"SelectBeatsMove", {VK_NUMPAD5, VK_NUMPAD2}, true, 0, 1},
                      ChordCase{"LeaveBeatsMove", {VK_NUMPAD0, VK_NUMPAD8}, false, 0, 0},
                      ChordCase{"BackspaceLeaves", {VK_BACK, VK_NUMPAD2}, false, 0, 0},
                      ChordCase{"UpBeatsDown", {VK_NUMPAD8, VK_NUMPAD2}, true, -1, 0},
                      ChordCase{"DownMovesOneLine", {VK_NUMPAD2}, true, 1, 0}),
    CaseName());

TEST_F(Play, TheActiveLineWrapsAtBothEnds) {
    openMainMenu(0);
    press(VK_NUMPAD8, 200);
    EXPECT_EQ(scriptState.mainMenuIndex, mainMenu.count - 1);
    press(VK_NUMPAD2, 600);
    EXPECT_EQ(scriptState.mainMenuIndex, 0);
}

TEST_F(Play, SelectAndLeaveTogetherSelectAndTheLeaveWaitsForTheNextReading) {
    host().runFrame();
    scriptState.mainMenuIndex = dismissAll;
    openMainMenu(0);
    host().at(700).down(VK_NUMPAD5).down(VK_NUMPAD0);
    host().at(800).up(VK_NUMPAD5);
    host().runUntil(1200);

    const auto dismissals = calls("group_dismiss");
    ASSERT_EQ(dismissals.size(), 1u);
    EXPECT_TRUE(shown().empty()) << "NUMPAD0 still down at the next reading leaves";
    const auto sounds = calls("frontend_sound");
    EXPECT_EQ(sounds.back()->frame - dismissals[0]->frame, 13u) << "200 ms after the selection";
}

TEST_F(Play, EndLeavesOnlyAfterTheGuardWhileNumpad0LeavesAtOnce) {
    openMainMenu(0);
    host().at(300).tap(VK_END, 300);  // within the first second: ignored
    host().runUntil(800);
    EXPECT_FALSE(shown().empty());
    EXPECT_TRUE(readings(VK_END).size() == 1) << "End must not be read inside the guard";
    press(VK_NUMPAD0, 800);
    EXPECT_TRUE(shown().empty());
}

// ---- sounds

TEST_F(Play, EachSelectMoveAndLeavePlaysTheOneSoundOnce) {
    host().runFrame();
    scriptState.mainMenuIndex = mainMenuLine(dismissAll, 1);
    openMainMenu(0);
    press(VK_NUMPAD2, 200);   // move
    press(VK_NUMPAD8, 600);   // move
    press(VK_NUMPAD8, 1000);  // move, to DISMISS ALL
    press(VK_NUMPAD5, 1400);  // select it
    press(VK_NUMPAD0, 1800);  // leave
    host().runUntil(3000);

    const auto sounds = calls("frontend_sound");
    ASSERT_EQ(sounds.size(), 5u);
    for (const emu::Event* s : sounds) {
        EXPECT_EQ(s->argInt(0), -1);
        EXPECT_EQ(s->args[0].slot, 0x00000000FFFFFFFFu) << "-1 goes zero-extended";
        EXPECT_EQ(s->args[1].text, "NAV_UP_DOWN");
        EXPECT_EQ(s->args[2].text, "HUD_FRONTEND_DEFAULT_SOUNDSET");
        EXPECT_EQ(s->argInt(3), 0);
    }
    // the select sound comes before the action
    const auto dismiss = calls("group_dismiss");
    ASSERT_EQ(dismiss.size(), 1u);
    EXPECT_LT(sounds[3], dismiss[0]);
}

// ---- drawing

TEST_F(Play, AFrameDrawsTheTitleThenTheLinesThenTheActiveLineLast) {
    openMainMenu(0);
    press(VK_NUMPAD2, 200);
    press(VK_NUMPAD2, 600);  // line 2 active
    const std::vector<std::string> captions = menuCaptions(mainMenu);
    std::vector<std::string> order;
    for (const emu::ScreenLine& line : emu::menuLines(host().screen()))
        order.push_back(line.text);
    std::vector<std::string> drawn = {mainMenu.title};
    for (std::size_t i = 0; i < captions.size(); ++i)
        if (i != 2) drawn.push_back(captions[i]);
    drawn.push_back(captions[2]);
    EXPECT_THAT(order, ElementsAreArray(drawn));
    EXPECT_EQ(shown()[3], "> " + captions[2]) << "from the top down, it stands in its place";
}

struct StyleCase {
    const char* name;
    int line;  // in draw order; from the end where below 0
    emu::Rgba text, rect;
    float scale;
    std::int32_t font;
};

class Style : public Play, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(Style, LinesAreDrawnInTheirColoursScalesAndFonts) {
    openMainMenu(0);
    const std::vector<emu::ScreenLine> lines = emu::menuLines(host().screen());
    const int at = GetParam().line;
    const emu::ScreenLine line =
        lines.at(static_cast<std::size_t>(at < 0 ? static_cast<int>(lines.size()) + at : at));
    EXPECT_EQ(line.textColour, GetParam().text);
    EXPECT_EQ(line.rectColour, GetParam().rect);
    EXPECT_EQ(line.scale, GetParam().scale);
    EXPECT_EQ(line.font, GetParam().font);
}

constexpr emu::Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255}, titleRed{255, 51, 51, 255};

INSTANTIATE_TEST_SUITE_P(Table, Style,
                         ::testing::Values(StyleCase{"Title", 0, white, titleRed, 0.5f, 1},
                                           StyleCase{"Ordinary", 1, white, black, 0.35f, 0},
                                           StyleCase{"ActiveDrawnLast", -1, black, white, 0.4f, 0}),
                         CaseName());

TEST_F(Play, ItemLinesSitAt36PixelSteps) {
    options.screenHeight = 1000;  // tops in pixels read straight off the fractions
    openMainMenu(0);
    std::vector<float> tops;
    for (const emu::Event* e : calls("draw_rect"))
        if (e->frame == 3) tops.push_back(e->argFloat(1) - e->argFloat(3) / 2 - 0.00278f);
    // the title at 18; the other lines at 36 i + 60; the active line 0 last, at 56
    std::vector<float> expected = {18};
    for (int i = 1; i < mainMenu.count; ++i)
        expected.push_back(36.0f * static_cast<float>(i) + 60);
    expected.push_back(56);
    ASSERT_EQ(tops.size(), expected.size());
    for (std::size_t i = 0; i < tops.size(); ++i)
        EXPECT_NEAR(tops[i] * 1000, expected[i], 1e-3) << i;
}

}  // namespace

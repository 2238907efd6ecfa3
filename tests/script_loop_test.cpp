// The script loop: the End hot-key, its guard, and the pause after the menu.
#include "menu_tables.h"
#include "play.h"
#include "runtime/entry.h"

using ::testing::ElementsAre;

namespace {

// Frames in which the plug-in drew anything, as [first, last] runs.
std::vector<std::pair<std::uint64_t, std::uint64_t>> drawnRuns(const emu::EventLog& trace) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;
    const emu::NativeInfo* textDraw = &nativeNamed("text_draw");
    for (const emu::Event* e : trace.natives()) {
        if (e->native != textDraw) continue;
        if (!runs.empty() && (e->frame == runs.back().second || e->frame == runs.back().second + 1))
            runs.back().second = e->frame;
        else
            runs.emplace_back(e->frame, e->frame);
    }
    return runs;
}

struct GuardCase {
    const char* name;
    std::uint32_t startTick;
    std::uint32_t firstEndReadingTick;  // End held from the start, 1 ms frames
};

class HotKeyGuard : public Play, public ::testing::WithParamInterface<GuardCase> {};

// menuKeyTick starts at 0, so End counts only once the tick count is past 1000.
TEST_P(HotKeyGuard, EndIsReadOnlyOnceMoreThan1000MsHavePassed) {
    options.startTick = GetParam().startTick;
    options.frameMs = 1;
    host().at(0).down(VK_END);
    host().runUntil(1200);

    const std::vector<std::uint64_t> endReadings = readings(VK_END);
    ASSERT_FALSE(endReadings.empty());
    const std::uint32_t firstTick =
        GetParam().startTick + static_cast<std::uint32_t>(endReadings[0]);
    EXPECT_EQ(firstTick, GetParam().firstEndReadingTick);
    EXPECT_EQ(scriptState.menuKeyTick, GetParam().firstEndReadingTick);  // the menu opened
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotKeyGuard,
    ::testing::Values(GuardCase{"LoadedAtTick0", 0, 1001},
                      GuardCase{"LoadedAtTick1000", 1000, 1001},
                      GuardCase{"LoadedAtTick999", 999, 1001}, GuardCase{"LoadedLater", 5000, 5000},
                      GuardCase{"LoadedJustBeforeTheWrap", 0xFFFFFFF0u, 0xFFFFFFF0u}),
    CaseName());

TEST_F(Play, GuardIsStrictlyMoreThan1000Ms) {
    options.frameMs = 1;
    openMainMenu(0);
    const std::uint32_t opened = scriptState.menuKeyTick;
    // End from 990 ms on: the reading at exactly 1000 ms must not leave, the one at 1001 must
    host().at(990).down(VK_END);
    host().runUntil(1100);

    std::vector<std::uint32_t> endTicks;
    for (const emu::Event& e : trace().events())
        if (e.kind == emu::EventKind::key && e.vk == VK_END && e.frame > 100)
            endTicks.push_back(e.tick);
    // End is not even read until the guard has passed
    ASSERT_FALSE(endTicks.empty());
    EXPECT_EQ(endTicks.front(), opened + 1001);
    EXPECT_EQ(calls("frontend_sound").back()->frame, 1001u);  // the leave sound
}

TEST_F(Play, HeldEndShowsTheMenuAboutOneSecondInThree) {
    host().at(0).down(VK_END);
    host().runUntil(7200);
    // Opens at frame 0; the first reading more than 1000 ms later (frame 63, 1008 ms) leaves;
    // the pause ends at the first frame 1000 ms on (frame 126, 2016 ms); End counts again at
    // the first frame more than 1000 ms after that (frame 189, 3024 ms).
    EXPECT_THAT(drawnRuns(trace()), ElementsAre(std::pair<std::uint64_t, std::uint64_t>{0, 62},
                                                std::pair<std::uint64_t, std::uint64_t>{189, 251},
                                                std::pair<std::uint64_t, std::uint64_t>{378, 440}));
}

// At 1 ms frames, to the millisecond: 1000 ms of pause, then the guard of more than 1000 ms.
TEST_F(Play, NothingIsDrawnOrReadDuringThePause) {
    options.frameMs = 1;
    openMainMenu(0);
    press(VK_NUMPAD0, 300);  // leaves at 300 ms
    const std::uint64_t left = calls("frontend_sound").back()->frame;
    host().at(400).down(VK_END);
    host().runUntil(3000);

    const std::uint64_t reopened = firstCall("text_draw", left);
    EXPECT_EQ(left, 300u);
    EXPECT_EQ(reopened - left, 2001u) << "the pause ends 1000 ms after the leave, and End "
                                         "counts from the first frame 1001 ms after that";
    for (const emu::Event& e : trace().events()) {
        if (e.frame <= left || e.frame >= reopened) continue;
        // the pause, then the guard: nothing drawn, no key read
        EXPECT_NE(e.kind, emu::EventKind::native) << "frame " << e.frame;
        EXPECT_NE(e.kind, emu::EventKind::key) << "frame " << e.frame;
    }
}

TEST_F(Play, TheMainMenuReopensOnTheLineItWasLeftOn) {
    const std::vector<std::string> captions = menuCaptions(mainMenu);
    openMainMenu(0);
    EXPECT_EQ(shown().at(1), "> " + captions[0]);  // the very first opening
    press(VK_NUMPAD2, 300);
    press(VK_NUMPAD2, 700);
    press(VK_BACK, 1100);
    host().at(4000).tap(VK_END);
    host().runUntil(4100);
    EXPECT_EQ(shown().at(3), "> " + captions[2]);
    EXPECT_EQ(scriptState.mainMenuIndex, 2);
}

TEST_F(Play, TheLibraryEntryRegistersOnlyOnProcessAttachAndAlwaysSaysYes) {
    EXPECT_EQ(host().registrations(), 1);      // process attach, when the host loaded it
    for (const DWORD reason : {0u, 2u, 3u}) {  // detach, thread attach, thread detach
        EXPECT_EQ(DllMain(nullptr, reason, nullptr), TRUE);
    }
    EXPECT_EQ(host().registrations(), 1);
}

TEST_F(Play, AnIdleFrameReadsTheClockAndEndOnceAndYields) {
    host().runUntil(100);
    std::vector<emu::EventKind> frame5;
    for (const emu::Event& e : trace().events())
        if (e.frame == 5) frame5.push_back(e.kind);
    EXPECT_THAT(frame5, ElementsAre(emu::EventKind::frame, emu::EventKind::tick,
                                    emu::EventKind::key, emu::EventKind::wait));
}

}  // namespace

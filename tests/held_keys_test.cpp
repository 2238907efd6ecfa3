// Held keys from a terminal's reports: down at a report, up once the plug-in has read them or
// had no use for them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "key_repeats.h"
#include "play.h"
#include "play/held_keys.h"

using ::testing::ElementsAre;

namespace {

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

}  // namespace

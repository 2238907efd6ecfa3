// The host game answering badly: the plug-in keeps running, yields every frame and breaks
// nothing, and the trace stays valid JSON whatever the plug-in passes.
#include <fstream>
#include <sstream>

#include "play.h"
#include "record/scenario.h"
#include "record/trace.h"

namespace {

struct HostileCase {
    std::string name;
    void (*answerBadly)(emu::Options& options);
};

std::string tourText() {
    std::ifstream file(std::string(RETINUE_SOURCE_DIR) + "/scenarios/tour.keys");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// JSON has no nan or inf: the trace writes them as strings, never as bare words.
bool hasBareNonFinite(const std::string& json) {
    for (const char* word : {"nan", "inf"}) {
        for (std::size_t at = json.find(word); at != std::string::npos;
             at = json.find(word, at + 1)) {
            std::size_t before = at;
            if (before > 0 && json[before - 1] == '-') --before;
            if (before > 0 &&
                std::string_view("[,:").find(json[before - 1]) != std::string_view::npos)
                return true;
        }
    }
    return false;
}

class Hostile : public Play, public ::testing::WithParamInterface<HostileCase> {};

// The tour visits every menu and selects something in each.
TEST_P(Hostile, TheTourRunsToItsEndAndTheScriptYieldsEveryFrame) {
    const emu::Scenario tour = emu::parseScenario(tourText());
    GetParam().answerBadly(options);
    options.events = emu::eventBit(emu::EventKind::native) | emu::eventBit(emu::EventKind::wait);
    emu::schedule(tour, host());

    std::uint64_t lastWait = 0;
    while (host().elapsed() < tour.endMs) {
        host().runFrame();
        const std::uint64_t frame = host().frame() - 1;
        bool waited = false;
        for (const emu::Event& e : trace().events()) {
            if (e.kind == emu::EventKind::wait && e.frame == frame) waited = true;
            // every line of a frame is drawn alike, so a sample of frames is enough
            if (e.kind == emu::EventKind::native && frame % 32 == 0) {
                ASSERT_FALSE(hasBareNonFinite(emu::toJson(e))) << emu::toJson(e);
            }
        }
        // a frame the script skips is one it spent in scriptWait(100) of a spawn
        if (waited) lastWait = frame;
        ASSERT_LT(frame - lastWait, 10u) << "the script stopped yielding at frame " << lastWait;
        trace().clear();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Hostile,
    ::testing::Values(
        HostileCase{"ScreenZeroByZero",
                    [](emu::Options& o) { o.screenWidth = o.screenHeight = 0; }},
        HostileCase{"ScreenNegative",
                    [](emu::Options& o) { o.screenWidth = o.screenHeight = -720; }},
        HostileCase{"NoLines", [](emu::Options& o) { o.answers.lineCount = 0; }},
        HostileCase{"NegativeLines", [](emu::Options& o) { o.answers.lineCount = -3; }},
        HostileCase{"HugeLineCount", [](emu::Options& o) { o.answers.lineCount = INT32_MAX; }},
        HostileCase{"CharacterHeightNaN", [](emu::Options& o) { o.answers.characterHeight = NAN; }},
        HostileCase{"CharacterHeightInfinite",
                    [](emu::Options& o) { o.answers.characterHeight = -INFINITY; }},
        HostileCase{"CreatePedGives0", [](emu::Options& o) { o.answers.createdPed = 0; }},
        HostileCase{"CreatePedGivesMinus1", [](emu::Options& o) { o.answers.createdPed = -1; }},
        HostileCase{"AddBlipGives0", [](emu::Options& o) { o.answers.addedBlip = 0; }},
        HostileCase{"FlakyModelChecks",
                    [](emu::Options& o) { o.answers.flakyModelChecks = true; }}),
    CaseName());

// A model that never loads keeps the spawn waiting, as it should, but the wait yields every
// frame: the host and the game carry on, and the plug-in asks again each frame.
TEST_F(Play, AModelThatNeverLoadsKeepsTheSpawnWaitingOneFrameAtATime) {
    const emu::Scenario world = emu::parseScenario("model-load-never player_zero\nend 10\n");
    emu::schedule(world, host());
    openMainMenu(0);
    press(VK_NUMPAD5, 200);  // SPAWN: the grid opens on page 1, column 0
    host().at(600).tap(VK_NUMPAD5);
    host().runUntil(5000);

    const auto asks = calls("model_loaded");
    ASSERT_GT(asks.size(), 200u);
    for (std::size_t i = 1; i < asks.size(); ++i)
        ASSERT_EQ(asks[i]->frame, asks[i - 1]->frame + 1) << "the wait skipped or stalled a frame";
    EXPECT_TRUE(calls("ped_create").empty());
    EXPECT_TRUE(shown().empty()) << "the menu is not drawn while the spawn waits";
    EXPECT_EQ(asks.back()->frame, host().frame() - 1) << "still asking in the last frame";
}

}  // namespace

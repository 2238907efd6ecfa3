// The spawn menu: the catalogue as pages of ten cells, its keys and pace, and the spawn
// procedure as the emulated game sees it.
#include <algorithm>

#include "game/keys.h"
#include "game/world.h"
#include "menu_tables.h"
#include "play.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Plays timed key presses into the emulated host and checks what the spawn menu draws, when it
// reads keys and which natives a spawn calls. Most tests reach the menu with enter(), let time
// pass with step() or runUntil(), then look at the drawn lines, the event log or scriptState.
// Whatever a test changes in the world, the options or the script state is set before the menu is
// entered. The shared time is cursor: a test that schedules keys itself counts from it, and must
// move it on before scheduling more.
const std::uint32_t zeroHash = emu::hashKey("player_zero");

TEST_F(Play, TheFirstVisitShowsPage1WithItsFirstCellActive) {
    enter({"SPAWN"});
    EXPECT_THAT(shown(),
                ElementsAre("# SPAWN BODYGUARD   1 / 69", "> MICHAEL", "  FRANKLIN", "  TREVOR",
                            "  BOAR", "  CHIMP", "  COW", "  COYOTE", "  DEER", "  FISH", "  HEN"));
    // drawn in column order, the active cell in its place; captions as stored, unpadded
    const std::vector<emu::ScreenLine> lines = emu::menuLines(host().screen());
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_TRUE(lines[1].active);
    EXPECT_EQ(lines[1].text, "MICHAEL");
    // Cells start 105 pixels in and step by 110 on a 1280-pixel width: column 0 at 105, column 9
    // at 9 * 110 + 105 = 1095.
    for (std::size_t c = 0; c < 10; ++c) {
        EXPECT_FLOAT_EQ(lines[c + 1].x, (static_cast<float>(c) * 110 + 105) / 1280) << c;
        EXPECT_FLOAT_EQ(lines[c + 1].scale, 0.35f) << "no larger active scale in the grid";
    }
    EXPECT_FLOAT_EQ(lines[0].scale, 0.5f);
    EXPECT_FLOAT_EQ(host().screen().draws[1].rect.width, 350.0f / 1280);
    // A cell 100 pixels wide on a step of 110 leaves 10 pixels between neighbours.
    EXPECT_FLOAT_EQ(host().screen().draws[3].rect.width, 100.0f / 1280);
}

TEST_F(Play, TheNextVisitShowsThePageAndCellItWasLeftOn) {
    enter({"SPAWN"});
    // One page down, then two cells right: page 2, column 2. Index 0 of shown() is the title, so
    // that cell is at index 3.
    step(VK_NUMPAD2);
    step(VK_NUMPAD6, 2);
    closeMenus();
    enter({"SPAWN"});
    EXPECT_EQ(shown()[0], "# SPAWN BODYGUARD   2 / 69");
    EXPECT_EQ(shown()[3], "> CORMORANT");
}

// ---- moving: each case a list of chords, each chord's keys down together for one reading

struct MoveCase {
    const char* name;
    std::vector<std::vector<std::int32_t>> chords;
    // Both count from 0, while the title counts pages from 1: page 68 here is shown as 69 / 69.
    std::int32_t page, column;
};

class Moves : public Play, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, WrapWithinThePageAndThePages) {
    enter({"SPAWN"});
    // Entering the menu may have made sounds already, so only those after this point are counted.
    const std::size_t sounds = calls("frontend_sound").size();
    for (const std::vector<std::int32_t>& chord : GetParam().chords) {
        // All keys of a chord go down at the same time, so one reading sees them together. They
        // are up again after 60 ms, before the 100 or 200 ms wait after a move ends, so a chord
        // moves once.
        for (const std::int32_t vk : chord)
            host().at(cursor).tap(vk, 60);
        // Longer than the 200 ms after a page turn, so the next chord meets a menu that is reading
        // again.
        cursor += 400;
        host().runUntil(cursor);
    }
    EXPECT_EQ(scriptState.spawnPage, GetParam().page);
    EXPECT_EQ(scriptState.spawnColumn, GetParam().column);
    // One sound for each chord: two keys down together make one move, and a wrap sounds like any
    // other move.
    EXPECT_EQ(calls("frontend_sound").size(), sounds + GetParam().chords.size());
}

// The last three cases fix the priority among keys down together. NUMPAD2 with NUMPAD6 ends on
// page 0, column 1: the sideways move is made and the page turn dropped, not kept for later.
INSTANTIATE_TEST_SUITE_P(
    Table, Moves,
    ::testing::Values(
        MoveCase{"LeftFromTheFirstCellWrapsToTheLast", {{VK_NUMPAD4}}, 0, 9},
        MoveCase{"RightFromTheLastCellWrapsToTheFirst", {{VK_NUMPAD4}, {VK_NUMPAD6}}, 0, 0},
        MoveCase{"LeftOntoTheFirstCellStaysOnIt", {{VK_NUMPAD6}, {VK_NUMPAD4}}, 0, 0},
        MoveCase{"UpFromPage1ShowsPage69", {{VK_NUMPAD8}}, 68, 0},
        MoveCase{"DownFromPage69ShowsPage1", {{VK_NUMPAD8}, {VK_NUMPAD2}}, 0, 0},
        MoveCase{"UpOntoPage1StaysOnIt", {{VK_NUMPAD2}, {VK_NUMPAD8}}, 0, 0},
        MoveCase{"PagingKeepsTheColumn", {{VK_NUMPAD6}, {VK_NUMPAD6}, {VK_NUMPAD2}}, 1, 2},
        MoveCase{"SidewaysBeatsPaging", {{VK_NUMPAD2, VK_NUMPAD6}}, 0, 1},
        MoveCase{"RightBeatsLeft", {{VK_NUMPAD4, VK_NUMPAD6}}, 0, 1},
        MoveCase{"UpBeatsDown", {{VK_NUMPAD2, VK_NUMPAD8}}, 68, 0}),
    CaseName());

// ---- pace, at 1 ms frames: each period to the millisecond

class SpawnPace : public Play, public ::testing::WithParamInterface<PaceCase> {};

// A sideways move waits 100 ms, a page turn 200 ms, no key one frame.
TEST_P(SpawnPace, KeyReadingsComeAtThePeriodOfTheLastAction) {
    // With frames of 1 ms the tick difference between two readings is the period itself; longer
    // frames would round it up.
    options.frameMs = 1;
    options.events = emu::eventBit(emu::EventKind::key);
    openMainMenu(0);
    host().at(200).tap(VK_NUMPAD5);
    // Goes down with the select key and is never let go, so every reading of the spawn menu
    // checked below finds it down. 0 means no key.
    if (GetParam().held != 0) host().at(200).down(GetParam().held);
    host().runUntil(1000);
    // 0 doubles as "not found yet". That works because the key goes down at 200, so no reading of
    // it down can have tick 0.
    std::uint32_t opened = 0;  // the main menu's select
    for (const emu::Event& e : trace().events())
        if (opened == 0 && e.vk == VK_NUMPAD5 && e.down) opened = e.tick;
    const std::vector<std::uint32_t> ticks = readingTicks(VK_NUMPAD4);  // the spawn menu's only
    // Four readings give the three gaps compared below.
    ASSERT_GE(ticks.size(), 4u);
    EXPECT_EQ(ticks[0] - opened, 150u) << "the spawn menu reads nothing for its first 150 ms";
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(ticks[i] - ticks[i - 1], GetParam().gapMs) << i;
}

INSTANTIATE_TEST_SUITE_P(Table, SpawnPace,
                         ::testing::Values(PaceCase{"NoKey", 0, 1},
                                           PaceCase{"Sideways", VK_NUMPAD6, 100},
                                           PaceCase{"PageTurn", VK_NUMPAD2, 200}),
                         CaseName());

// The spawn's own waits come first: the 200 ms after a spawn count from the model's release.
TEST_F(Play, AfterASpawnTheKeysAreRead200MsAfterTheModelIsReleased) {
    options.frameMs = 1;
    options.events = emu::eventBit(emu::EventKind::key) | emu::eventBit(emu::EventKind::native);
    enter({"SPAWN"});
    host().at(cursor).down(VK_NUMPAD5);  // a spawn at every reading
    // A spawn takes a frame and 100 ms up to its release, then 200 ms to the next reading, so the
    // second spawn starts a little after 300 ms and the third reading comes a little after 600.
    // Letting go at 400 gives exactly two spawns, and running to 650 still takes in the reading
    // after the second.
    host().at(cursor + 400).up(VK_NUMPAD5);
    host().runUntil(cursor + 650);
    const std::vector<const emu::Event*> releases = calls("model_release");
    ASSERT_EQ(releases.size(), 2u);
    const std::vector<std::uint32_t> ticks = readingTicks(VK_NUMPAD4);
    for (const emu::Event* release : releases) {
        // The first reading strictly later than the release. The search needs ascending ticks,
        // which the log's order gives.
        const auto next = std::upper_bound(ticks.begin(), ticks.end(), release->tick);
        ASSERT_NE(next, ticks.end());
        EXPECT_EQ(*next - release->tick, 200u);
    }
}

// The key names one reading of the spawn menu asks for, in order: those of the last frame.
std::vector<std::string> lastReading(const emu::Host& host, const emu::EventLog& trace) {
    std::vector<std::string> out;
    // host.frame() is the frame about to run, so the last one finished is one less. Adding on the
    // left avoids an unsigned wrap at frame 0.
    for (const emu::Event& e : trace.events())
        if (e.kind == emu::EventKind::key && e.frame + 1 == host.frame())
            out.push_back(emu::keyName(e.vk));
    return out;
}

TEST_F(Play, TheSpawnMenuReadsEndOnlyOnceTheGuardHasPassed) {
    enter({"SPAWN"});  // the main menu opened at 0
    // With no key down, every key is still asked for; only END is left out this early.
    EXPECT_THAT(lastReading(host(), trace()), ElementsAre("NUMPAD5", "NUMPAD0", "BACK", "NUMPAD8",
                                                          "NUMPAD2", "NUMPAD6", "NUMPAD4"));
    host().runUntil(1100);
    EXPECT_THAT(lastReading(host(), trace()),
                ElementsAre("NUMPAD5", "NUMPAD0", "END", "BACK", "NUMPAD8", "NUMPAD2", "NUMPAD6",
                            "NUMPAD4"));
}

// ---- pages with blank rows

TEST_F(Play, Page52ShowsOnlyItsFirstSixCells) {
    // The result is dropped: the call is made for its effect on the fixture, before the script
    // state is written. Keep this order.
    host();
    // Counted from 0, so this is the page titled 52.
    scriptState.spawnPage = 51;
    enter({"SPAWN"});
    EXPECT_THAT(shown(), ElementsAre("# SPAWN BODYGUARD   52 / 69", "> FIBSEC", "  FREEMODE",
                                     "  MARSTON", "  NIKO", "  SHOPKEEP", "  ARMOURED"));
}

TEST_F(Play, Page53ShowsNoFirstCell) {
    host();
    scriptState.spawnPage = 52;
    enter({"SPAWN"});
    const std::vector<emu::ScreenLine> lines = emu::menuLines(host().screen());
    // The title and nine cells: the blank one isn't drawn at all, and the others keep their
    // columns, so column 1 stays at 105 + 110 = 215 pixels.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_FLOAT_EQ(lines[1].x, 215.0f / 1280) << "the first cell drawn is column 1";
    EXPECT_EQ(lines[1].text, "FEMBARBER");
    for (const emu::ScreenLine& line : lines)
        EXPECT_FALSE(line.active) << "column 0 is active, and has no cell";
}

TEST_F(Play, ABlankCellSpawnsTheEmptyNameWhichTheGameRefuses) {
    host();
    scriptState.spawnPage = 52;
    enter({"SPAWN"});
    const std::uint64_t from = host().frame();
    host().at(cursor).tap(VK_NUMPAD5, 16);  // read once: a refusal reads again the next frame
    host().runUntil(cursor + 400);
    // The player, offset and group are asked for before the model is tested, so even a refused
    // spawn makes those calls. Nothing follows model_exists.
    EXPECT_THAT(effectNames(from), ElementsAre("hash_key", "player_ped", "entity_offset_position",
                                               "player_index", "player_group", "model_exists"));
    EXPECT_EQ(effects(from)[0]->args[0].text, "");
    EXPECT_EQ(scriptState.modelHash, 0u);
}

// ---- the spawn procedure

TEST_F(Play, ASpawnMakesItsCallsInOrderWithItsArguments) {
    // Not 0, so that the check on player_group below can tell a passed-on index from a default.
    host().world().player.index = 3;
    host().world().modelLoadFrames = 2;  // asked three times: not yet, not yet, loaded
    enter({"SPAWN"});
    const std::uint64_t from = host().frame();
    step(VK_NUMPAD5);

    EXPECT_THAT(
        effectNames(from),
        ElementsAre("hash_key", "player_ped", "entity_offset_position", "player_index",
                    "player_group", "model_exists", "model_is_valid", "model_request",
                    "model_loaded", "model_loaded", "model_loaded", "ped_create", "hash_key",
                    "ped_relationship_group", "group_add_member", "ped_never_leaves_group",
                    "ped_setup_float_int", "ped_setup_int", "model_release"));
    const std::vector<const emu::Event*> e = effects(from);
    // The checks below address calls by position, so the count must hold before any index is used.
    ASSERT_EQ(e.size(), 19u);
    EXPECT_EQ(e[0]->args[0].text, "player_zero");
    EXPECT_EQ(e[2]->argInt(0), 0x80);
    EXPECT_EQ(e[2]->argFloat(1), 0.0f);
    EXPECT_EQ(e[2]->argFloat(2), 5.0f);
    EXPECT_EQ(e[2]->argFloat(3), 0.0f);
    EXPECT_EQ(e[4]->argInt(0), 3) << "the group of the player index just asked for";
    // The existence and validity tests, the request, the first loaded question and the release
    // must all name the same model.
    for (const std::size_t n : {5, 6, 7, 8, 18})
        EXPECT_EQ(e[n]->args[0].slot, zeroHash) << e[n]->name();

    const emu::Event& create = *e[11];
    EXPECT_EQ(create.argInt(0), 26);
    EXPECT_EQ(create.args[1].slot, zeroHash);
    // The ped is created at the point the offset call answered: 5 units ahead in y, which fits a
    // player at (100, -200, 30).
    EXPECT_EQ(create.argFloat(2), 100.0f);
    EXPECT_EQ(create.argFloat(3), -195.0f);
    EXPECT_EQ(create.argFloat(4), 30.0f);
    EXPECT_EQ(create.argFloat(5), 0.0f);
    EXPECT_EQ(create.argInt(6), 1);
    EXPECT_EQ(create.argInt(7), 0);
    // The new ped's handle, which the calls at 13 to 17 must then take as their first argument.
    EXPECT_EQ(create.resultInt(), 0x100);

    EXPECT_EQ(e[12]->args[0].text, "PLAYER");
    EXPECT_EQ(e[13]->argInt(0), 0x100);
    EXPECT_EQ(static_cast<std::uint32_t>(e[13]->args[1].slot), emu::hashKey("PLAYER"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_THAT((std::vector{e[14]->argInt(0), e[14]->argInt(1)}), ElementsAre(0x100, 1));
    EXPECT_THAT((std::vector{e[15]->argInt(0), e[15]->argInt(1)}), ElementsAre(0x100, 1));
    EXPECT_EQ(e[16]->argInt(0), 0x100);
    EXPECT_EQ(e[16]->argFloat(1), 5000.0f);
    EXPECT_EQ(e[16]->argInt(2), 0);
    EXPECT_THAT((std::vector{e[17]->argInt(0), e[17]->argInt(1)}), ElementsAre(0x100, 1));

    // one frame, then 100 ms, between the set-up and the release
    std::vector<std::uint32_t> waits;
    // Takes the waits from the frame of the last set-up call up to, but not including, the frame
    // of the release. A wait of 0 ms is one frame.
    for (const emu::Event& ev : trace().events())
        if (ev.kind == emu::EventKind::wait && ev.frame >= e[17]->frame && ev.frame < e[18]->frame)
            waits.push_back(ev.ms);
    EXPECT_THAT(waits, ElementsAre(0, 100));

    EXPECT_EQ(scriptState.currentBodyguard, 0x100);
    EXPECT_EQ(scriptState.modelHash, zeroHash);
    EXPECT_EQ(scriptState.playerGroup, 1);
    EXPECT_THAT(host().world().groupMembers(1), ElementsAre(0x100));
    EXPECT_TRUE(host().world().peds.at(0x100).neverLeavesGroup);
    EXPECT_EQ(host().world().model(zeroHash)->state, emu::Model::State::idle) << "released";
}

TEST_F(Play, TheMenuIsNotDrawnWhileTheModelLoads) {
    host().world().modelLoadFrames = 5;
    enter({"SPAWN"});
    // Nothing has been spawned yet, so this is firstCall's answer when there is no such call. The
    // ASSERT_NE below uses it to prove that the request was made.
    const std::uint64_t request = firstCall("model_request");
    step(VK_NUMPAD5);
    const std::uint64_t requested = firstCall("model_request");
    ASSERT_NE(requested, request);
    EXPECT_EQ(calls("model_loaded").size(), 6u);
    const std::uint64_t created = firstCall("ped_create");
    // The first question falls in the frame of the request and one follows in each later frame.
    // Five answers of no and one yes make six questions, the sixth five frames on, where the ped
    // is created.
    EXPECT_EQ(created, requested + 5);
    const std::uint64_t released = firstCall("model_release");
    // At frames of 16 ms, 100 ms take 7 frames: six are only 96 ms, seven are 112.
    EXPECT_EQ(released, created + 1 + 7) << "a frame, then 100 ms";
    EXPECT_THAT(callNames(requested + 1, released),
                ::testing::Not(::testing::Contains("draw_rect")))
        << "nothing is drawn from the request to the release";
    EXPECT_EQ(firstCall("draw_rect", released), released) << "the release frame draws again";
}

TEST_F(Play, AModelThatNeverLoadsKeepsTheMenuWaitingForEver) {
    // The model exists and is valid, so the spawn gets past both refusals and stops only at the
    // wait for loading.
    host().world().model("player_zero")->neverLoads = true;
    enter({"SPAWN"});
    step(VK_NUMPAD5);
    // Five presses of the back key change nothing: the wait for the model reads no keys.
    step(VK_NUMPAD0, 5);
    const std::uint64_t requested = firstCall("model_request");
    EXPECT_THAT(shown(), IsEmpty());
    // One question a frame since the request: requested in frame 10, with host.frame() at 30,
    // there have been 20, in frames 10 to 29.
    EXPECT_EQ(calls("model_loaded").size(), host().frame() - requested);
    EXPECT_THAT(calls("ped_create"), IsEmpty());
}

struct RefusalCase {
    const char* name;
    bool missing;  // else known but no valid ped model
    const char* lastCall;
};

class Refusals : public Play, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, StopTheSpawnAndTheHeldKeyTriesAgainEveryFrame) {
    // Erasing the model fails the first test, model_exists; clearing valid lets that pass and
    // fails the second, model_is_valid.
    if (GetParam().missing)
        host().world().models.erase(zeroHash);
    else
        host().world().model(zeroHash)->valid = false;
    enter({"SPAWN"});
    const std::uint64_t from = host().frame();
    const std::size_t sounds = calls("frontend_sound").size();
    // 100 ms cover at least six frames of 16 ms, hence the six attempts asked for below.
    host().at(cursor).tap(VK_NUMPAD5, 100);
    host().runUntil(cursor + 400);

    const std::vector<NativeName> names = effectNames(from);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), GetParam().lastCall);
    // A refusal comes before the request, so there is nothing to release either.
    for (const NativeName& name : names)
        EXPECT_TRUE(name != "model_request" && name != "model_release" && name != "ped_create")
            << name;
    const auto attempts = calls(GetParam().lastCall);
    ASSERT_GE(attempts.size(), 6u);
    // One frame apart: a refused spawn skips the 200 ms wait that follows a successful one.
    for (std::size_t i = 1; i < attempts.size(); ++i)
        EXPECT_EQ(attempts[i]->frame - attempts[i - 1]->frame, 1u);
    EXPECT_EQ(calls("frontend_sound").size(), sounds + attempts.size()) << "a sound each time";
    EXPECT_EQ(scriptState.currentBodyguard, 0);
    // The hash and the group are stored before the model is tested, so they change even when the
    // spawn is refused; the current bodyguard is not touched.
    EXPECT_EQ(scriptState.modelHash, zeroHash);
    EXPECT_EQ(scriptState.playerGroup, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, Refusals,
                         ::testing::Values(RefusalCase{"MissingModel", true, "model_exists"},
                                           RefusalCase{"InvalidModel", false, "model_is_valid"}),
                         CaseName());

TEST_F(Play, TwoSpawnsMakeTwoMembersAndTheSecondIsCurrent) {
    spawnFirst(2);
    EXPECT_THAT(host().world().groupMembers(1), ElementsAre(0x100, 0x101));
    EXPECT_EQ(scriptState.currentBodyguard, 0x101);
    // Searching from the frame after the first creation finds the second.
    const std::uint64_t second = firstCall("ped_create", firstCall("ped_create") + 1);
    for (const emu::Event* e : effects(second)) {
        // Only calls whose first argument is an int can name a ped by handle, and the signature's
        // first letter tells which they are. The empty check comes first, since args[0] must
        // exist.
        if (!e->args.empty() && e->native->args[0] == 'i') {
            EXPECT_NE(e->argInt(0), 0x100) << e->name() << ": nothing more is done to the first";
        }
    }
}

// At heading 90 the offset (0, 5, 0) turns to (-5, 0, 0), so a player at (10, 20, 3) gets the ped
// at (5, 20, 3).
TEST_F(Play, TheOffsetTurnsWithThePlayer) {
    host().world().player.position = emu::Vec3{10, 20, 3};
    host().world().player.heading = 90;
    spawnFirst(1);
    const emu::Vec3 at = host().world().peds.at(0x100).position;
    EXPECT_NEAR(at.x, 5.0f, 1e-4);
    EXPECT_NEAR(at.y, 20.0f, 1e-4);
    EXPECT_EQ(at.z, 3.0f);
}

TEST_F(Play, NUMPAD5HeldSpawnsOnceAtEveryReading) {
    openMainMenu(0);
    host().at(200).down(VK_NUMPAD5);
    host().at(1600).up(VK_NUMPAD5);
    host().runUntil(2000);
    std::size_t downReadings = 0;
    for (const emu::Event& e : trace().events())
        if (e.kind == emu::EventKind::key && e.vk == VK_NUMPAD5 && e.down) ++downReadings;
    // the main menu's reading selected SPAWN; each of the spawn menu's made a ped
    EXPECT_EQ(calls("ped_create").size(), downReadings - 1);
    // Without this a single down reading would pass the line above with no ped made, as 0 == 0.
    EXPECT_GE(calls("ped_create").size(), 3u);
}

TEST_F(Play, NUMPAD5WithNUMPAD0SpawnsAndStays) {
    enter({"SPAWN"});
    host().at(cursor).tap(VK_NUMPAD5, 60).tap(VK_NUMPAD0, 60);
    host().runUntil(cursor + 600);
    // Both keys are up after 60 ms, while the spawn's own waits still run, so neither is read
    // again: the reading that spawned is the only one to see NUMPAD0, and it ignores it.
    EXPECT_EQ(calls("ped_create").size(), 1u);
    EXPECT_EQ(shown()[0], "# SPAWN BODYGUARD   1 / 69");
}

TEST_F(Play, EndLeavesOnlyOnceTheGuardHasPassed) {
    enter({"SPAWN"});  // the main menu opened at 0
    step(VK_END);
    EXPECT_EQ(shown()[0], "# SPAWN BODYGUARD   1 / 69");
    // Set outright, past the guard counted from the main menu's opening at 0; the press before it
    // came too early and was ignored.
    cursor = 1200;
    step(VK_END);
    EXPECT_EQ(shown()[0], std::string("# ") + mainMenu.title)
        << "End let go before the main menu read it";
}

}  // namespace

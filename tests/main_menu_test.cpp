// The main menu's own actions: DELETE and DISMISS ALL.
#include "play.h"

using ::testing::ElementsAre;

namespace {

// Moves from line 0 to `line` and selects it, `times` times, 400 ms apart.
void selectLine(emu::Host& host, int line, int times, std::uint32_t from = 200) {
    std::uint32_t t = from;
    for (int i = 0; i < line; ++i, t += 400)
        host.at(t).tap(VK_NUMPAD2);
    for (int i = 0; i < times; ++i, t += 400)
        host.at(t).tap(VK_NUMPAD5);
    host.runUntil(t + 400);
}

TEST_F(Play, TheMainMenuShowsItsCaptionsAsStored) {
    openMainMenu(0);
    EXPECT_THAT(shown(), ElementsAre("TOLVERANDISKEM", ">SPAWN", "WEAPONS", "APPEARANCE",
                                     "FORMATION", "MISC", "DELETE", "DISMISS ALL"));
    // not padded to 18 characters; the active line is drawn last
    EXPECT_EQ(emu::menuLines(host().screen()).back().text, "SPAWN");
}

TEST_F(Play, DeleteTwicePassesTheFieldBothTimesWithWhatTheFirstLeftInIt) {
    host().world().peds[0x200] = emu::Ped{0x1234, 0};
    scriptState.currentBodyguard = 0x200;
    openMainMenu(0);
    selectLine(host(), 5, 2);

    const auto deletes = calls("ped_delete");
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(deletes[0]->args[0].outBefore, 0x200);
    EXPECT_EQ(deletes[0]->args[0].outAfter, 0);  // the host wrote 0 back
    EXPECT_EQ(deletes[1]->args[0].outBefore, 0);
    EXPECT_EQ(deletes[1]->args[0].outAfter, 0);
    EXPECT_FALSE(host().world().hasPed(0x200));
    EXPECT_EQ(scriptState.currentBodyguard, 0);
    EXPECT_FALSE(shown().empty()) << "the menu stays open";
}

TEST_F(Play, DeleteBeforeAnySpawnPassesAFieldHolding0) {
    openMainMenu(0);
    selectLine(host(), 5, 1);
    const auto deletes = calls("ped_delete");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0]->args[0].outBefore, 0);
}

TEST_F(Play, DismissAllBeforeAnySpawnActsOnGroup0) {
    openMainMenu(0);
    selectLine(host(), 6, 1);
    const auto dismissals = calls("group_dismiss");
    ASSERT_EQ(dismissals.size(), 1u);
    EXPECT_EQ(dismissals[0]->argInt(0), 0);
}

TEST_F(Play, DismissAllMakesEveryMemberLeaveAndKeepsTheHandles) {
    host().world().peds[0x200] = emu::Ped{0x1234, 7};
    host().world().peds[0x201] = emu::Ped{0x1234, 7};
    host().world().peds[0x202] = emu::Ped{0x1234, 9};
    scriptState.playerGroup = 7;
    scriptState.currentBodyguard = 0x201;
    openMainMenu(0);
    selectLine(host(), 6, 1);
    EXPECT_TRUE(host().world().groupMembers(7).empty());
    EXPECT_THAT(host().world().groupMembers(9), ElementsAre(0x202));
    EXPECT_EQ(scriptState.playerGroup, 7);
    EXPECT_EQ(scriptState.currentBodyguard, 0x201);
}

}  // namespace

// The main menu's own actions: DELETE and DISMISS ALL.
#include "menu_tables.h"
#include "play.h"

using ::testing::ElementsAre;

namespace {

TEST_F(Play, TheMainMenuShowsItsCaptionsAsStored) {
    openMainMenu(0);
    // not padded to 18 characters; the active line is drawn last
    EXPECT_EQ(emu::menuLines(host().screen()).back().text, mainMenu.bareCaptions[0]);
}

TEST_F(Play, DeleteTwicePassesTheFieldBothTimesWithWhatTheFirstLeftInIt) {
    host().world().peds[0x200] = emu::Ped{0x1234, 0};
    scriptState.currentBodyguard = 0x200;
    enter({"DELETE"});
    // The menu is still open on DELETE, so a second select repeats the action, now with the field
    // at 0.
    step(VK_NUMPAD5);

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

// An empty field does not hold the call back: the native is still called once, with 0.
TEST_F(Play, DeleteBeforeAnySpawnPassesAFieldHolding0) {
    enter({"DELETE"});
    const auto deletes = calls("ped_delete");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0]->args[0].outBefore, 0);
}

// No test step sets playerGroup here, so the call carries the 0 it starts with.
TEST_F(Play, DismissAllBeforeAnySpawnActsOnGroup0) {
    enter({"DISMISS ALL"});
    const auto dismissals = calls("group_dismiss");
    ASSERT_EQ(dismissals.size(), 1u);
    EXPECT_EQ(dismissals[0]->argInt(0), 0);
}

TEST_F(Play, DismissAllMakesEveryMemberLeaveAndKeepsTheHandles) {
    host().world().peds[0x200] = emu::Ped{0x1234, 7};
    host().world().peds[0x201] = emu::Ped{0x1234, 7};
    // A ped of another group, 9, shows that only the members of playerGroup leave.
    host().world().peds[0x202] = emu::Ped{0x1234, 9};
    scriptState.playerGroup = 7;
    // One of the dismissed peds is the current bodyguard, so a dismissal that cleared the handle
    // would fail the last check.
    scriptState.currentBodyguard = 0x201;
    enter({"DISMISS ALL"});
    EXPECT_TRUE(host().world().groupMembers(7).empty());
    EXPECT_THAT(host().world().groupMembers(9), ElementsAre(0x202));
    EXPECT_EQ(scriptState.playerGroup, 7);
    EXPECT_EQ(scriptState.currentBodyguard, 0x201);
}

}  // namespace

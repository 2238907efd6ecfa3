// The weapons menu and the ten category menus: their lines, their remembered lines, and the
// catalogue behind them.
#include <set>

#include "bodyguard/weapons.h"
#include "play.h"

using ::testing::ElementsAre;

namespace {

TEST_F(Play, TheWeaponsMenuOpensEachCategoryUnderItsOwnTitle) {
    enter({1});
    EXPECT_THAT(shown(), ElementsAre("# BODYGUARD WEAPONS", "> REMOVE ALL WEAPONS",
                                     "  MELEE WEAPONS", "  THROWN WEAPONS", "  PISTOLS", "  SMG",
                                     "  SHOTGUNS", "  ASSAULT RIFLES", "  SNIPER RIFLES",
                                     "  LIGHT MACHINE GUNS", "  HEAVY WEAPONS", "  MISC WEAPONS"));
    const std::vector<std::string> lines = shown();
    for (std::size_t k = 0; k < weaponCategoryCount; ++k)
        EXPECT_EQ(lines[k + 2], "  " + std::string(weaponCatalogue[k].menu.title))
            << "line " << k + 1;
}

TEST_F(Play, UpFromTheFirstLineMakesMiscWeaponsActive) {
    enter({1});
    step(VK_NUMPAD8);
    EXPECT_EQ(shown().back(), "> MISC WEAPONS");
}

TEST_F(Play, SniperRiflesListsItsThreeAndLeavesBackToItsLine) {
    enter({1, 7});
    EXPECT_THAT(shown(), ElementsAre("# SNIPER RIFLES", "> SNIPER RIFLE", "  HEAVY SNIPER",
                                     "  MARKSMAN RIFLE"));
    step(VK_NUMPAD0);
    EXPECT_EQ(shown()[0], "# BODYGUARD WEAPONS");
    EXPECT_EQ(shown()[8], "> SNIPER RIFLES");
}

TEST_F(Play, TheLongestCaptionIsShownUncut) {
    enter({1, 1});
    step(VK_NUMPAD2, 6);
    EXPECT_EQ(shown()[7], "> ANTIQUE CAVALRY DAGGER");
}

TEST_F(Play, BothKeysToggleTheTwoLightMachineGuns) {
    enter({1, 8});
    step(VK_NUMPAD8);
    EXPECT_EQ(scriptState.lightMachineGunsMenuIndex, 1);
    step(VK_NUMPAD8);
    EXPECT_EQ(scriptState.lightMachineGunsMenuIndex, 0);
    step(VK_NUMPAD2);
    EXPECT_EQ(scriptState.lightMachineGunsMenuIndex, 1);
}

// Each category keeps its own line, also across closing the main menu.
TEST_F(Play, EachCategoryRemembersItsOwnLine) {
    enter({1, 3});
    step(VK_NUMPAD2, 6);
    step(VK_NUMPAD0);
    choose(scriptState.weaponsMenuIndex, 4);
    EXPECT_EQ(shown()[0], "# SMG");
    EXPECT_EQ(shown()[1], "> MICRO SMG");
    closeMenus();
    openMainMenu(cursor);
    cursor += 200;
    choose(scriptState.mainMenuIndex, 1);
    choose(scriptState.weaponsMenuIndex, 3);
    EXPECT_EQ(shown()[7], "> HEAVY PISTOL");
}

TEST_F(Play, AHeldSelectionGivesOnceAtEveryReading) {
    enter({1, 3});
    host().at(cursor).down(VK_NUMPAD5);
    host().at(cursor + 1000).up(VK_NUMPAD5);
    host().runUntil(cursor + 1400);
    std::vector<std::uint64_t> gives;
    for (const emu::Event* e : calls("weapon_give"))
        gives.push_back(e->frame);
    ASSERT_GE(gives.size(), 4u);
    for (std::size_t i = 1; i < gives.size(); ++i)
        EXPECT_EQ(gives[i] - gives[i - 1], 13u) << "200 ms, in whole frames";
}

// Rows typed twice by mistake, or a category given another's line, would show here.
TEST(WeaponCatalogue, HoldsFiftySixDifferentWeaponsAndALineFieldPerCategory) {
    std::set<std::uint32_t> hashes;
    std::set<std::string> keys;
    std::set<const std::int32_t*> lines;
    std::size_t weapons = 0;
    for (const WeaponCategory& c : weaponCatalogue) {
        lines.insert(c.menu.line);
        for (std::int32_t i = 0; i < c.menu.count; ++i, ++weapons) {
            const WeaponRef& w = c.weapons[i];
            if (w.key != nullptr)
                keys.insert(w.key);
            else
                hashes.insert(w.hash);
        }
    }
    EXPECT_EQ(weapons, weaponCount);
    EXPECT_EQ(hashes.size() + keys.size(), weaponCount);
    EXPECT_THAT(keys, ElementsAre("weapon_hatchet", "weapon_railgun"));
    EXPECT_EQ(lines.size(), weaponCategoryCount);
}

}  // namespace

// The weapons menu and the ten category menus: their lines, their remembered lines, and the
// catalogue behind them.
#include <set>

#include "bodyguard/weapons.h"
#include "menu_tables.h"
#include "play.h"

using ::testing::ElementsAre;

namespace {

// The title takes shown()[0] and the menu's own first line, the active one, takes index 1, so
// category k sits at index k + 2 behind the two spaces of an inactive line.
TEST_F(Play, TheWeaponsMenuOpensEachCategoryUnderItsOwnTitle) {
    enter({"WEAPONS"});
    const std::vector<std::string> lines = shown();
    ASSERT_EQ(lines.size(), 2 + weaponCategoryCount);
    for (std::size_t k = 0; k < weaponCategoryCount; ++k)
        EXPECT_EQ(lines[k + 2], "  " + std::string(weaponCatalogue[k].menu.title))
            << "line " << k + 1;
}

// The menu opens on its first line, so one step up has to wrap round to the last.
TEST_F(Play, UpFromTheFirstLineMakesMiscWeaponsActive) {
    enter({"WEAPONS"});
    step(VK_NUMPAD8);
    EXPECT_EQ(shown().back(), "> " + menuCaptions(weaponsMenu).back());
}

TEST_F(Play, ACategoryLeavesBackToItsLine) {
    enter({"WEAPONS", "SNIPER RIFLES"});
    EXPECT_EQ(shown()[0], "# SNIPER RIFLES");
    step(VK_NUMPAD0);
    EXPECT_EQ(shown()[0], std::string("# ") + weaponsMenu.title);
    EXPECT_EQ(activeLine(), lineOf(weaponsMenu, "SNIPER RIFLES"));
}

TEST_F(Play, TheLongestCaptionIsShownUncut) {
    enter({"WEAPONS", "MELEE WEAPONS"});
    const int line = lineShowing("ANTIQUE CAVALRY DAGGER");
    step(VK_NUMPAD2, line);
    EXPECT_EQ(shown()[static_cast<std::size_t>(line) + 1], "> ANTIQUE CAVALRY DAGGER");
}

// With only two lines, wrapping makes up and down do the same: 0 to 1, back to 0, then 1 again.
TEST_F(Play, BothKeysToggleTheTwoLightMachineGuns) {
    enter({"WEAPONS", "LIGHT MACHINE GUNS"});
    step(VK_NUMPAD8);
    EXPECT_EQ(scriptState.lightMachineGunsMenuIndex, 1);
    step(VK_NUMPAD8);
    EXPECT_EQ(scriptState.lightMachineGunsMenuIndex, 0);
    step(VK_NUMPAD2);
    EXPECT_EQ(scriptState.lightMachineGunsMenuIndex, 1);
}

// Each category keeps its own line, also across closing the main menu.
TEST_F(Play, EachCategoryRemembersItsOwnLine) {
    enter({"WEAPONS", "PISTOLS"});
    step(VK_NUMPAD2, 6);
    step(VK_NUMPAD0);
    choose("SMG");
    EXPECT_EQ(shown()[0], "# SMG");
    // Still 0 after six steps down in PISTOLS, so the two categories don't share a line.
    EXPECT_EQ(activeLine(), 0);
    closeMenus();
    enter({"WEAPONS", "PISTOLS"});
    EXPECT_EQ(activeLine(), 6);
}

TEST_F(Play, AHeldSelectionGivesOnceAtEveryReading) {
    enter({"WEAPONS", "PISTOLS"});
    host().at(cursor).down(VK_NUMPAD5);
    host().at(cursor + 1000).up(VK_NUMPAD5);
    // Runs on past the release at 1000 ms, so gives that went on after it would be counted too.
    host().runUntil(cursor + 1400);
    std::vector<std::uint64_t> gives;
    for (const emu::Event* e : calls("weapon_give"))
        gives.push_back(e->frame);
    // Gives 208 ms apart fit about five into the held second; requiring four also keeps the loop
    // below from passing on an empty list.
    ASSERT_GE(gives.size(), 4u);
    // Twelve 16 ms frames make 192 ms, short of 200, so the next give falls on the thirteenth, at
    // 208 ms.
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
            // A row is told apart by its key when it has one, otherwise by its hash.
            if (w.key != nullptr)
                keys.insert(w.key);
            else
                hashes.insert(w.hash);
        }
    }
    EXPECT_EQ(weapons, weaponCount);
    // Sets drop repeats, so a row entered twice leaves this sum below the number of rows.
    EXPECT_EQ(hashes.size() + keys.size(), weaponCount);
    EXPECT_THAT(keys, ElementsAre("weapon_hatchet", "weapon_railgun"));
    EXPECT_EQ(lines.size(), weaponCategoryCount);
}

}  // namespace

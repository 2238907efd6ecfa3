// The formation, appearance and misc options menus in the world: which ped or group each
// selection reaches once several bodyguards have been spawned.
#include "game/world.h"
#include "menu_tables.h"
#include "play.h"

using ::testing::ElementsAre;

namespace {

// Drives the menus by key steps and checks the host's world, not the drawn text. Each helper
// presses NUMPAD0 first to leave the menu it starts in, so it relies on the open menu its comment
// names; called one level deeper, the same keys would land in another menu.
class Bodyguards : public Play {
  protected:
    // From the open spawn menu: back to the main menu, then chooses `caption` there.
    void fromSpawnTo(std::string_view caption) {
        step(VK_NUMPAD0);
        choose(caption);
    }
    // From an open sub-menu: back to the main menu, then spawns the next cell.
    void spawnAnother() {
        step(VK_NUMPAD0);
        choose("SPAWN");
        step(VK_NUMPAD6);
        step(VK_NUMPAD5);
    }
    emu::World& world() { return host().world(); }
};

TEST_F(Bodyguards, AFormationReachesEveryMemberOfTheGroup) {
    spawnFirst(2);
    fromSpawnTo("FORMATION");
    choose("2");
    EXPECT_EQ(world().groups.at(1).formation, 2);
    // Both peds are in group 1, and a world's first two handles are 0x100 and 0x101, so one
    // selection is checked to act on the group and not on the newest ped.
    EXPECT_THAT(world().groupMembers(1), ElementsAre(0x100, 0x101));
    closeMenus();
    openMainMenu(cursor);
    cursor += 200;
    step(VK_NUMPAD5);  // the main menu reopens on FORMATION
    EXPECT_EQ(shown()[0], std::string("# ") + formationMenu.title);
    EXPECT_EQ(activeLine(), lineOf(formationMenu, "2"));
}

TEST_F(Bodyguards, InvincibilityStaysWithThePedThatWasCurrent) {
    spawnFirst(1);
    fromSpawnTo("MISC");
    choose("SET INVINCIBLE");
    spawnAnother();
    EXPECT_TRUE(world().peds.at(0x100).invincible);
    EXPECT_FALSE(world().peds.at(0x101).invincible) << "a spawn sets no invincibility";
}

TEST_F(Bodyguards, AppearanceReachesOnlyTheNewestPed) {
    spawnFirst(2);
    fromSpawnTo("APPEARANCE");
    choose("RANDOM HAT/GLASSES");
    choose("RANDOM VARIATION");
    EXPECT_EQ(world().peds.at(0x100).props, 0);
    EXPECT_EQ(world().peds.at(0x100).variation, 0);
    EXPECT_EQ(world().peds.at(0x101).props, 1);
    EXPECT_EQ(world().peds.at(0x101).variation, 2);
}

TEST_F(Bodyguards, ASecondBlipLeavesTheFirstOutOfReach) {
    spawnFirst(1);
    fromSpawnTo("MISC");
    choose("ADD BLIP");
    choose("ADD BLIP");
    ASSERT_EQ(world().blips.size(), 2u);
    const std::int32_t first = world().blips.begin()->first;
    // The script keeps one blip handle, and the second ADD BLIP overwrites it: with the first blip
    // at handle n, the variable now holds n + 1. REMOVE BLIP works from that variable, so n stays
    // on the map.
    EXPECT_EQ(scriptState.bodyguardBlip, first + 1);
    choose("REMOVE BLIP");
    EXPECT_EQ(world().blips.size(), 1u);
    EXPECT_EQ(world().blips.begin()->first, first);
    EXPECT_EQ(scriptState.bodyguardBlip, 0) << "the host wrote 0 back";
}

TEST_F(Bodyguards, RemoveBlipAfterANewSpawnRemovesTheEarlierPedsBlip) {
    spawnFirst(1);
    fromSpawnTo("MISC");
    // Peds and blips draw handles from one sequence: the first ped is 0x100, its blip 0x101 and
    // the next ped 0x102. The new spawn leaves the kept blip handle alone, so the removal below
    // still finds 0x101.
    choose("ADD BLIP");
    spawnAnother();
    fromSpawnTo("MISC");
    choose("REMOVE BLIP");
    EXPECT_TRUE(world().blips.empty());
    EXPECT_EQ(scriptState.currentBodyguard, 0x102) << "a blip took handle 0x101";
}

TEST_F(Bodyguards, WeaponsGoToTheNewestPedAndRemovalTakesAllOfThem) {
    spawnFirst(2);
    fromSpawnTo("WEAPONS");
    choose("PISTOLS");
    choose("PISTOL");
    // Choosing the same weapon again adds no second entry: each choice gives 1 round, so two
    // choices leave one entry with ammo 2.
    choose("PISTOL");
    choose("FLARE GUN");
    const std::vector<emu::Weapon>& held = world().peds.at(0x101).weapons;
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].hash, 0x1B06D571u);
    EXPECT_EQ(held[0].ammo, 2) << "given twice";
    EXPECT_EQ(held[1].hash, 0x47757124u);
    EXPECT_TRUE(world().peds.at(0x100).weapons.empty());
    // One step back leaves PISTOLS for WEAPONS, where the removal line is.
    step(VK_NUMPAD0);
    choose("REMOVE ALL WEAPONS");
    EXPECT_TRUE(world().peds.at(0x101).weapons.empty());
}

}  // namespace

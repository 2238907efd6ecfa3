// What selecting a line of the weapons, category, formation, appearance and misc menus does:
// each case the path of lines from the main menu and the calls the last selection makes.
#include <tuple>

#include "base/hex.h"
#include "game/world.h"
#include "play.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Table-driven checks that play menu paths through the Play fixture and compare the natives called
// with literal text. Each table case first sets up a world and a matching script state, walks its
// captions with enter(), then compares the complete ordered list of calls, so an extra, missing or
// swapped call fails too. The last test sets up nothing and gathers the calls of several menu
// visits into one list. Handles are set in hex and expected in decimal: 0x100 is 256, 0x101 is
// 257, 0x102 is 258.
struct SelectionCase {
    std::string name;
    std::vector<std::string_view> path;  // captions from the main menu on; the last is chosen
    std::vector<std::string> calls;
};

// WithParamInterface and not TestWithParam, because Play is already a gtest fixture and
// TestWithParam would bring in a second ::testing::Test base.
class Selection : public Play, public ::testing::WithParamInterface<SelectionCase> {};

// A bodyguard (ped 256) in the player's group (1), with a blip (257) kept.
TEST_P(Selection, MakesExactlyItsCalls) {
    host().world().peds[0x100] = emu::Ped{.model = emu::hashKey("a_c_boar"), .group = 1};
    host().world().blips[0x101] = emu::MapBlip{0x100, 1};
    // New handles start past the two taken above; this is where the 258 of the ADD BLIP case comes
    // from.
    host().world().nextHandle = 0x102;
    // These three fields must agree with the world above: the actions take their ped, group and
    // blip arguments from them, and the table expects 256, 1 and 257.
    scriptState.currentBodyguard = 0x100;
    scriptState.playerGroup = 1;
    scriptState.bodyguardBlip = 0x101;

    enter(GetParam().path);
    EXPECT_THAT(effectTexts(), ElementsAreArray(GetParam().calls));
    EXPECT_FALSE(shown().empty()) << "the menu stays open";
}

// Computed rather than typed in, because the same text has to match both the result of hash_key
// and the hash argument of weapon_give. Eight digits keep leading zeros, as in the table's
// literals.
const std::string hatchet = emu::hexCode(emu::hashKey("weapon_hatchet"), 8);
const std::string railgun = emu::hexCode(emu::hashKey("weapon_railgun"), 8);

// The order within a case's calls counts: the default variation must come before the props are
// cleared. In the blip_remove text 257 is the kept handle, passed by address, and 0 its value
// after the call.
INSTANTIATE_TEST_SUITE_P(
    Table, Selection,
    ::testing::ValuesIn(std::vector<SelectionCase>{
        {"RemoveAllWeapons", {"WEAPONS", "REMOVE ALL WEAPONS"}, {"weapons_remove_all(256, true)"}},
        {"Knife",
         {"WEAPONS", "MELEE WEAPONS", "KNIFE"},
         {"weapon_give(256, 0x99B507EA, 1, false)"}},
        {"HatchetIsHashedFirst",
         {"WEAPONS", "MELEE WEAPONS", "HATCHET"},
         {"hash_key(\"weapon_hatchet\") = " + hatchet,
          "weapon_give(256, " + hatchet + ", 1, false)"}},
        {"Snowball",
         {"WEAPONS", "THROWN WEAPONS", "SNOWBALL"},
         {"weapon_give(256, 0x0787F0BB, 1, false)"}},
        {"Pistol", {"WEAPONS", "PISTOLS", "PISTOL"}, {"weapon_give(256, 0x1B06D571, 1, false)"}},
        {"GusenbergSweeper",
         {"WEAPONS", "SMG", "GUSENBERG SWEEPER"},
         {"weapon_give(256, 0x61012683, 1, false)"}},
        {"HeavyShotgun",
         {"WEAPONS", "SHOTGUNS", "HEAVY SHOTGUN"},
         {"weapon_give(256, 0x3AABBBAA, 1, false)"}},
        {"BullpupRifle",
         {"WEAPONS", "ASSAULT RIFLES", "BULLPUP RIFLE"},
         {"weapon_give(256, 0x7F229F94, 1, false)"}},
        {"MarksmanRifle",
         {"WEAPONS", "SNIPER RIFLES", "MARKSMAN RIFLE"},
         {"weapon_give(256, 0xC734385A, 1, false)"}},
        {"CombatMg",
         {"WEAPONS", "LIGHT MACHINE GUNS", "COMBAT MG"},
         {"weapon_give(256, 0x7FD62962, 1, false)"}},
        {"RailGunIsHashedFirst",
         {"WEAPONS", "HEAVY WEAPONS", "RAIL GUN"},
         {"hash_key(\"weapon_railgun\") = " + railgun,
          "weapon_give(256, " + railgun + ", 1, false)"}},
        {"BzGas",
         {"WEAPONS", "MISC WEAPONS", "BZ GAS"},
         {"weapon_give(256, 0xA0973D5E, 1, false)"}},
        {"DefaultVariationThenNoProps",
         {"APPEARANCE", "DEFAULT VARIATION"},
         {"ped_default_variation(256)", "ped_clear_props(256)"}},
        {"RandomHatGlasses", {"APPEARANCE", "RANDOM HAT/GLASSES"}, {"ped_random_props(256)"}},
        {"RandomVariation", {"APPEARANCE", "RANDOM VARIATION"}, {"ped_random_variation(256, 1)"}},
        {"RemoveHatGlasses", {"APPEARANCE", "REMOVE HAT/GLASSES"}, {"ped_clear_props(256)"}},
        {"NoFormation", {"FORMATION", "NO FORMATION"}, {"group_formation(1, 0)"}},
        {"Formation3", {"FORMATION", "3"}, {"group_formation(1, 3)"}},
        {"SetInvincible", {"MISC", "SET INVINCIBLE"}, {"entity_invincible(256, true)"}},
        {"SetVulnerable", {"MISC", "SET VULNERABLE"}, {"entity_invincible(256, false)"}},
        {"AddBlipSetsUpTheNewBlip",
         {"MISC", "ADD BLIP"},
         {"blip_add_for_entity(256) = 258", "blip_setting(258, 1)"}},
        {"RemoveBlipPassesTheField", {"MISC", "REMOVE BLIP"}, {"blip_remove(&257->0)"}},
    }),
    CaseName());

// Before any spawn every action still calls its natives, on ped 0 and group 0.
TEST_F(Play, BeforeAnySpawnTheActionsNamePed0AndGroup0) {
    enter({"WEAPONS", "PISTOLS", "PISTOL"});
    closeMenus();
    // the main menu reopens on the line it was left on
    for (const auto& [menu, line] : {std::pair{"APPEARANCE", "DEFAULT VARIATION"},
                                     std::pair{"FORMATION", "1"}, std::pair{"MISC", "ADD BLIP"}}) {
        enter({menu, line});
        closeMenus();
    }
    // MISC is visited a second time, now by hand: the menu opens at cursor, which then moves on
    // 200 ms before the first choice.
    openMainMenu(cursor);
    cursor += 200;
    choose("MISC");
    choose("REMOVE BLIP");
    // One list over all five visits. Adding a blip to ped 0 answers 0, and that 0 is what
    // blip_setting and, a visit later, blip_remove receive.
    EXPECT_THAT(effectTexts(), ElementsAre("weapon_give(0, 0x1B06D571, 1, false)",
                                           "ped_default_variation(0)", "ped_clear_props(0)",
                                           "group_formation(0, 1)", "blip_add_for_entity(0) = 0",
                                           "blip_setting(0, 1)", "blip_remove(&0->0)"));
}

}  // namespace

// What selecting a line of the weapons, category, formation, appearance and misc menus does:
// each case the path of lines from the main menu and the calls the last selection makes.
#include <cstdio>
#include <tuple>

#include "bodyguard/weapons.h"
#include "game/world.h"
#include "play.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

std::string hex(std::uint32_t v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(v));
    return buffer;
}

// A call as the cases write it: name(arg,...), hashes in hex, texts quoted, an out-argument as
// & and the value it held.
std::string describe(const emu::Event& e) {
    std::string out = std::string(e.name()) + "(";
    for (std::size_t n = 0; n < e.args.size(); ++n) {
        if (n > 0) out += ',';
        switch (e.native->args[n]) {
            case 'u':
                out += hex(static_cast<std::uint32_t>(e.args[n].slot));
                break;
            case 's':
                out += '"' + e.args[n].text + '"';
                break;
            case 'o':
                out += '&' + std::to_string(e.args[n].outBefore);
                break;
            case 'f':
                out += std::to_string(e.argFloat(n));
                break;
            default:
                out += std::to_string(e.argInt(n));
                break;
        }
    }
    return out + ")";
}

struct SelectionCase {
    std::string name;
    std::vector<int> path;  // lines from the main menu on; the last is selected
    std::vector<std::string> calls;
};

class Selection : public Play, public ::testing::WithParamInterface<SelectionCase> {};

// A bodyguard (ped 256) in the player's group (1), with a blip (257) kept.
TEST_P(Selection, MakesExactlyItsCalls) {
    host().world().peds[0x100] = emu::Ped{.model = emu::hashKey("a_c_boar"), .group = 1};
    host().world().blips[0x101] = emu::MapBlip{0x100, 1};
    host().world().nextHandle = 0x102;
    scriptState.currentBodyguard = 0x100;
    scriptState.playerGroup = 1;
    scriptState.bodyguardBlip = 0x101;

    enter(GetParam().path);
    std::vector<std::string> made;
    for (const emu::Event* e : effects())
        made.push_back(describe(*e));
    EXPECT_THAT(made, ElementsAreArray(GetParam().calls));
    EXPECT_FALSE(shown().empty()) << "the menu stays open";
}

const std::string hatchet = hex(emu::hashKey("weapon_hatchet"));
const std::string railgun = hex(emu::hashKey("weapon_railgun"));

INSTANTIATE_TEST_SUITE_P(
    Table, Selection,
    ::testing::ValuesIn(std::vector<SelectionCase>{
        {"RemoveAllWeapons", {1, 0}, {"weapons_remove_all(256,1)"}},
        {"Knife", {1, 1, 0}, {"weapon_give(256,0x99B507EA,1,0)"}},
        {"HatchetIsHashedFirst",
         {1, 1, 7},
         {"hash_key(\"weapon_hatchet\")", "weapon_give(256," + hatchet + ",1,0)"}},
        {"Snowball", {1, 2, 5}, {"weapon_give(256,0x0787F0BB,1,0)"}},
        {"Pistol", {1, 3, 0}, {"weapon_give(256,0x1B06D571,1,0)"}},
        {"GusenbergSweeper", {1, 4, 3}, {"weapon_give(256,0x61012683,1,0)"}},
        {"HeavyShotgun", {1, 5, 5}, {"weapon_give(256,0x3AABBBAA,1,0)"}},
        {"BullpupRifle", {1, 6, 4}, {"weapon_give(256,0x7F229F94,1,0)"}},
        {"MarksmanRifle", {1, 7, 2}, {"weapon_give(256,0xC734385A,1,0)"}},
        {"CombatMg", {1, 8, 1}, {"weapon_give(256,0x7FD62962,1,0)"}},
        {"RailGunIsHashedFirst",
         {1, 9, 4},
         {"hash_key(\"weapon_railgun\")", "weapon_give(256," + railgun + ",1,0)"}},
        {"BzGas", {1, 10, 5}, {"weapon_give(256,0xA0973D5E,1,0)"}},
        {"DefaultVariationThenNoProps",
         {2, 0},
         {"ped_default_variation(256)", "ped_clear_props(256)"}},
        {"RandomHatGlasses", {2, 1}, {"ped_random_props(256)"}},
        {"RandomVariation", {2, 2}, {"ped_random_variation(256,1)"}},
        {"RemoveHatGlasses", {2, 3}, {"ped_clear_props(256)"}},
        {"NoFormation", {3, 0}, {"group_formation(1,0)"}},
        {"Formation3", {3, 3}, {"group_formation(1,3)"}},
        {"SetInvincible", {4, 0}, {"entity_invincible(256,1)"}},
        {"SetVulnerable", {4, 1}, {"entity_invincible(256,0)"}},
        {"AddBlipSetsUpTheNewBlip", {4, 2}, {"blip_add_for_entity(256)", "blip_setting(258,1)"}},
        {"RemoveBlipPassesTheField", {4, 3}, {"blip_remove(&257)"}},
    }),
    CaseName());

// Before any spawn every action still calls its natives, on ped 0 and group 0.
TEST_F(Play, BeforeAnySpawnTheActionsNamePed0AndGroup0) {
    enter({1, 3, 0});
    closeMenus();
    // the main menu reopens on the line it was left on
    for (const auto& [line, subLine, field] :
         {std::tuple{2, 0, &scriptState.appearanceMenuIndex},
          std::tuple{3, 1, &scriptState.formationMenuIndex},
          std::tuple{4, 2, &scriptState.miscOptionsMenuIndex}}) {
        openMainMenu(cursor);
        cursor += 200;
        choose(scriptState.mainMenuIndex, line);
        choose(*field, subLine);
        closeMenus();
    }
    openMainMenu(cursor);
    cursor += 200;
    choose(scriptState.mainMenuIndex, 4);
    choose(scriptState.miscOptionsMenuIndex, 3);
    std::vector<std::string> made;
    for (const emu::Event* e : effects())
        made.push_back(describe(*e));
    EXPECT_THAT(made,
                ElementsAre("weapon_give(0,0x1B06D571,1,0)", "ped_default_variation(0)",
                            "ped_clear_props(0)", "group_formation(0,1)", "blip_add_for_entity(0)",
                            "blip_setting(0,1)", "blip_remove(&0)"));
}

}  // namespace

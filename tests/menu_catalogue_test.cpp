// Every list menu as it is meant to be: its title and its lines' captions, written out here and in
// no other test. The plug-in's tables hold them, and each menu shows them when a player opens
// it. Every other test finds a line by its caption and takes counts and captions from the tables.
#include <set>

#include "menu_tables.h"
#include "play.h"

using ::testing::ElementsAreArray;

namespace {

// Checks each list menu twice against one hand-written table: first the data in the plug-in's own
// table, then the lines on show once the menu is opened. A case joins a menu's address with the
// captions that lead to it and the text expected, and both parameterised tests work from that
// alone. A last test compares the addresses with listMenus(), which keeps the cases complete. A
// caption or line order changed in the plug-in needs the same change here.
struct MenuCase {
    const char* name;
    std::vector<std::string_view> path;  // the captions chosen from the main menu to open it
    // Points into the plug-in's tables and owns nothing. categoryMenu returns the very object
    // whose address listMenus() collects, so EveryListMenuIsHere can compare pointers.
    const ListMenu* menu;                // the table it runs from
    std::string title;
    std::vector<std::string> captions;
};

// categoryMenu runs here during static initialisation, so a title that no category has throws
// outside any test and ends the program.
const std::vector<MenuCase> menus = {
    MenuCase{"Main",
             {},
             &mainMenu,
             "TOLVERANDISKEM",
             {"SPAWN", "WEAPONS", "APPEARANCE", "FORMATION", "MISC", "DELETE", "DISMISS ALL"}},
    MenuCase{
        "Weapons",
        {"WEAPONS"},
        &weaponsMenu,
        "BODYGUARD WEAPONS",
        {"REMOVE ALL WEAPONS", "MELEE WEAPONS", "THROWN WEAPONS", "PISTOLS", "SMG", "SHOTGUNS",
         "ASSAULT RIFLES", "SNIPER RIFLES", "LIGHT MACHINE GUNS", "HEAVY WEAPONS", "MISC WEAPONS"}},
    MenuCase{"MeleeWeapons",
             {"WEAPONS", "MELEE WEAPONS"},
             &categoryMenu("MELEE WEAPONS"),
             "MELEE WEAPONS",
             {"KNIFE", "NIGHTSTICK", "HAMMER", "BAT", "GOLFCLUB", "CROWBAR",
              "ANTIQUE CAVALRY DAGGER", "HATCHET", "BROKEN BOTTLE"}},
    MenuCase{"ThrownWeapons",
             {"WEAPONS", "THROWN WEAPONS"},
             &categoryMenu("THROWN WEAPONS"),
             "THROWN WEAPONS",
             {"STICKY BOMB", "GRENADE", "TEAR GAS", "MOLOTOV", "PROXIMITY MINE", "SNOWBALL"}},
    MenuCase{"Pistols",
             {"WEAPONS", "PISTOLS"},
             &categoryMenu("PISTOLS"),
             "PISTOLS",
             {"PISTOL", "COMBAT PISTOL", "AP PISTOL", "STUN GUN", "PISTOL .50", "SNS PISTOL",
              "HEAVY PISTOL", "VINTAGE PISTOL", "FLARE GUN"}},
    MenuCase{"Smg",
             {"WEAPONS", "SMG"},
             &categoryMenu("SMG"),
             "SMG",
             {"MICRO SMG", "SMG", "ASSAULT SMG", "GUSENBERG SWEEPER"}},
    MenuCase{"Shotguns",
             {"WEAPONS", "SHOTGUNS"},
             &categoryMenu("SHOTGUNS"),
             "SHOTGUNS",
             {"PUMP SHOTGUN", "SAWNED-OFF SHOTGUN", "ASSAULT SHOTGUN", "BULLPUP SHOTGUN", "MUSKET",
              "HEAVY SHOTGUN"}},
    MenuCase{
        "AssaultRifles",
        {"WEAPONS", "ASSAULT RIFLES"},
        &categoryMenu("ASSAULT RIFLES"),
        "ASSAULT RIFLES",
        {"ASSAULT RIFLE", "CARBINE RIFLE", "ADVANCED RIFLE", "SPECIAL CARBINE", "BULLPUP RIFLE"}},
    MenuCase{"SniperRifles",
             {"WEAPONS", "SNIPER RIFLES"},
             &categoryMenu("SNIPER RIFLES"),
             "SNIPER RIFLES",
             {"SNIPER RIFLE", "HEAVY SNIPER", "MARKSMAN RIFLE"}},
    MenuCase{"LightMachineGuns",
             {"WEAPONS", "LIGHT MACHINE GUNS"},
             &categoryMenu("LIGHT MACHINE GUNS"),
             "LIGHT MACHINE GUNS",
             {"MG", "COMBAT MG"}},
    MenuCase{
        "HeavyWeapons",
        {"WEAPONS", "HEAVY WEAPONS"},
        &categoryMenu("HEAVY WEAPONS"),
        "HEAVY WEAPONS",
        {"RPG", "GRENADE LAUNCHER", "MINIGUN", "FIREWORK LAUNCHER", "RAIL GUN", "HOMING LAUNCHER"}},
    MenuCase{"MiscWeapons",
             {"WEAPONS", "MISC WEAPONS"},
             &categoryMenu("MISC WEAPONS"),
             "MISC WEAPONS",
             {"FIRE EXTINGUISHER", "JERRY CAN", "DIGISCANNER", "BRIEFCASE", "BALL", "BZ GAS"}},
    MenuCase{"Appearance",
             {"APPEARANCE"},
             &appearanceMenu,
             "BODYGUARD APPEARANCE",
             {"DEFAULT VARIATION", "RANDOM HAT/GLASSES", "RANDOM VARIATION", "REMOVE HAT/GLASSES"}},
    MenuCase{"Formation",
             {"FORMATION"},
             &formationMenu,
             "BODYGUARD FORMATIONS",
             {"NO FORMATION", "1", "2", "3"}},
    MenuCase{"MiscOptions",
             {"MISC"},
             &miscOptionsMenu,
             "MISC OPTIONS",
             {"SET INVINCIBLE", "SET VULNERABLE", "ADD BLIP", "REMOVE BLIP"}}};

// Play already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Menus : public Play, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(Menus, ItsTableHoldsItsTitleAndCaptions) {
    EXPECT_EQ(GetParam().menu->title, GetParam().title);
    // Compares count, order and text, so an extra, missing or moved line fails.
    EXPECT_THAT(menuCaptions(*GetParam().menu), ElementsAreArray(GetParam().captions));
}

TEST_P(Menus, OpenedItShowsThemOnItsFirstLine) {
    // Main's path is empty: there is no caption to choose, and the main menu itself is expected.
    enter(GetParam().path);
    // With the title already in, the size is 1 just for the first caption, which gets the "> ".
    // FORMATION gives "# BODYGUARD FORMATIONS", "> NO FORMATION", "  1", "  2", "  3".
    std::vector<std::string> lines = {"# " + GetParam().title};
    for (const std::string& caption : GetParam().captions)
        lines.push_back((lines.size() == 1 ? "> " : "  ") + caption);
    EXPECT_THAT(shown(), ElementsAreArray(lines));
}

INSTANTIATE_TEST_SUITE_P(Table, Menus, ::testing::ValuesIn(menus), CaseName());

// A menu added to the plug-in is added here too, or this fails.
TEST(Menus, EveryListMenuIsHere) {
    // Sets, because the order differs: listMenus() puts the appearance menu before the weapon
    // categories, the cases after them. It finds new categories through weaponCatalogue, but any
    // other new menu must be added to its list by hand.
    std::set<const ListMenu*> here;
    for (const MenuCase& c : menus)
        here.insert(c.menu);
    // Kept in a variable because begin() and end() must come from the same vector; two calls would
    // give two.
    const std::vector<const ListMenu*> all = listMenus();
    EXPECT_EQ(here, std::set<const ListMenu*>(all.begin(), all.end()));
}

}  // namespace

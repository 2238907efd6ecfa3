// The main menu, the root of the menu tree, and the sub-menus it opens.
#pragma once

struct ListMenu;

// Runs until the player leaves it; opened only by the script loop's hot-key.
void runMainMenu();

void runSpawnMenu();
void runWeaponsMenu();
void runAppearanceMenu();
void runFormationMenu();
void runMiscOptionsMenu();

// The list menus as the tables they run from: their titles, lines and remembered lines. The
// weapon categories' are the weapon catalogue's (weapons.h).
extern const ListMenu mainMenu;
extern const ListMenu weaponsMenu;
extern const ListMenu appearanceMenu;
extern const ListMenu formationMenu;
extern const ListMenu miscOptionsMenu;

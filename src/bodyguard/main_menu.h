// The main menu, the root of the menu tree, and the sub-menus it opens.
#pragma once

// Runs until the player leaves it; opened only by the script loop's hot-key.
void runMainMenu();

void runSpawnMenu();
void runWeaponsMenu();
void runAppearanceMenu();
void runFormationMenu();
void runMiscOptionsMenu();

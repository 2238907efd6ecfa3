// Sub-menus that are not built yet return at once.
#include "bodyguard/main_menu.h"

void runSpawnMenu() {}
void runWeaponsMenu() {}
void runAppearanceMenu() {}
void runFormationMenu() {}
void runMiscOptionsMenu() {}

#include "bodyguard/main_menu.h"

#include "menu/list_menu.h"
#include "runtime/natives.h"
#include "runtime/script_state.h"

namespace {

// The host deletes the ped and may write a new handle back through the field's address.
void deleteBodyguard() {
    natives::deletePed(&scriptState.currentBodyguard);
}

void dismissAll() {
    natives::dismissGroup(scriptState.playerGroup);
}

// Drawn as stored: the main menu's lines are not padded.
constexpr ActionLine lines[] = {
    {"SPAWN", runSpawnMenu},           {"WEAPONS", runWeaponsMenu},
    {"APPEARANCE", runAppearanceMenu}, {"FORMATION", runFormationMenu},
    {"MISC", runMiscOptionsMenu},      {"DELETE", deleteBodyguard},
    {"DISMISS ALL", dismissAll},
};

}  // namespace

constexpr ListMenu mainMenu = bareActionMenu<lines>("TOLVERANDISKEM", &scriptState.mainMenuIndex);

void runMainMenu() {
    runListMenu(mainMenu);
}

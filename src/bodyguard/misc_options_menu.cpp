// Invincibility of the current bodyguard, and the map blip that marks it.
#include "bodyguard/main_menu.h"
#include "menu/list_menu.h"
#include "runtime/natives.h"
#include "runtime/script_state.h"

namespace {

void setInvincible() {
    natives::setInvincible(scriptState.currentBodyguard, true);
}

void setVulnerable() {
    natives::setInvincible(scriptState.currentBodyguard, false);
}

// The new handle is kept before the blip is set up; an earlier blip stays where it is, out of
// reach.
void addBlip() {
    scriptState.bodyguardBlip = natives::addBlipForEntity(scriptState.currentBodyguard);
    natives::blipSetup(scriptState.bodyguardBlip, 1);
}

// The host removes the blip and may write a new handle back through the field's address.
void removeBlip() {
    natives::removeBlip(&scriptState.bodyguardBlip);
}

constexpr ActionLine lines[] = {
    {"SET INVINCIBLE", setInvincible},
    {"SET VULNERABLE", setVulnerable},
    {"ADD BLIP", addBlip},
    {"REMOVE BLIP", removeBlip},
};

}  // namespace

constexpr ListMenu miscOptionsMenu =
    actionMenu<lines>("MISC OPTIONS", &scriptState.miscOptionsMenuIndex);

void runMiscOptionsMenu() {
    runListMenu(miscOptionsMenu);
}

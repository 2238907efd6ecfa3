// The current bodyguard's look: its component variation and its props (hat, glasses).
#include "bodyguard/main_menu.h"
#include "menu/list_menu.h"
#include "runtime/natives.h"
#include "runtime/script_state.h"

namespace {

// The component reset comes first, then the props go.
void defaultVariation() {
    natives::setDefaultVariation(scriptState.currentBodyguard);
    natives::clearAllProps(scriptState.currentBodyguard);
}

void randomProps() {
    natives::setRandomProps(scriptState.currentBodyguard);
}

void randomVariation() {
    natives::setRandomVariation(scriptState.currentBodyguard, 1);
}

void removeProps() {
    natives::clearAllProps(scriptState.currentBodyguard);
}

constexpr ActionLine lines[] = {
    {"DEFAULT VARIATION", defaultVariation},
    {"RANDOM HAT/GLASSES", randomProps},
    {"RANDOM VARIATION", randomVariation},
    {"REMOVE HAT/GLASSES", removeProps},
};

}  // namespace

constexpr ListMenu appearanceMenu =
    actionMenu<lines>("BODYGUARD APPEARANCE", &scriptState.appearanceMenuIndex);

void runAppearanceMenu() {
    runListMenu(appearanceMenu);
}

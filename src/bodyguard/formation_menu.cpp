// The formation of the player's group, and so of every bodyguard spawned so far.
#include <iterator>

#include "bodyguard/main_menu.h"
#include "menu/list_menu.h"
#include "runtime/natives.h"
#include "runtime/script_state.h"

namespace {

// Line i sends formation i; nothing keeps which one is in force.
constexpr MenuItem items[] = {
    {"NO FORMATION", nullptr, nullptr},
    {"1", nullptr, nullptr},
    {"2", nullptr, nullptr},
    {"3", nullptr, nullptr},
};

void setFormation(std::int32_t line) {
    natives::setGroupFormation(scriptState.playerGroup, line);
}

}  // namespace

constexpr ListMenu formationMenu{
    "BODYGUARD FORMATIONS",          items,        nullptr, std::size(items),
    &scriptState.formationMenuIndex, setFormation,
};

void runFormationMenu() {
    runListMenu(formationMenu);
}

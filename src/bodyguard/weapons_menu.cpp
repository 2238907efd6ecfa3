// The weapons menu: strips the current bodyguard of its weapons, or opens a category.
#include <iterator>

#include "bodyguard/main_menu.h"
#include "bodyguard/weapons.h"
#include "runtime/natives.h"
#include "runtime/script_state.h"

namespace {

// Lines 1 to 10 open the categories of the catalogue in its order, under the same captions.
constexpr MenuItem items[] = {
    {"REMOVE ALL WEAPONS", nullptr, nullptr},
    {"MELEE WEAPONS", nullptr, nullptr},
    {"THROWN WEAPONS", nullptr, nullptr},
    {"PISTOLS", nullptr, nullptr},
    {"SMG", nullptr, nullptr},
    {"SHOTGUNS", nullptr, nullptr},
    {"ASSAULT RIFLES", nullptr, nullptr},
    {"SNIPER RIFLES", nullptr, nullptr},
    {"LIGHT MACHINE GUNS", nullptr, nullptr},
    {"HEAVY WEAPONS", nullptr, nullptr},
    {"MISC WEAPONS", nullptr, nullptr},
};
static_assert(std::size(items) == 1 + weaponCategoryCount);

void select(const ListMenu& /*menu*/, std::int32_t line) {
    if (line == 0)
        natives::removeAllWeapons(scriptState.currentBodyguard, true);
    else
        runWeaponCategoryMenu(weaponCatalogue[line - 1]);
}

constexpr ListMenu weaponsMenu{
    "BODYGUARD WEAPONS", items, nullptr, std::size(items), &scriptState.weaponsMenuIndex, select,
};

}  // namespace

void runWeaponsMenu() {
    runListMenu(weaponsMenu);
}

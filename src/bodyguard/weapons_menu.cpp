// The weapons menu: strips the current bodyguard of its weapons, or opens a category.
#include <array>

#include "bodyguard/main_menu.h"
#include "bodyguard/weapons.h"
#include "runtime/natives.h"
#include "runtime/script_state.h"

namespace {

// Line 0 strips the bodyguard; lines 1 to 10 open the categories of the catalogue in its order,
// under their titles.
constexpr auto items = [] {
    std::array<MenuItem, 1 + weaponCategoryCount> lines{};
    lines[0] = MenuItem{"REMOVE ALL WEAPONS", nullptr, nullptr};
    for (std::size_t i = 0; i < weaponCategoryCount; ++i)
        lines[i + 1] = MenuItem{weaponCategoryTitles[i], nullptr, nullptr};
    return lines;
}();

void select(std::int32_t line) {
    if (line == 0)
        natives::removeAllWeapons(scriptState.currentBodyguard, true);
    else
        runWeaponCategoryMenu(weaponCatalogue[line - 1]);
}

}  // namespace

constexpr ListMenu weaponsMenu{
    "BODYGUARD WEAPONS",           items.data(), nullptr, static_cast<std::int32_t>(items.size()),
    &scriptState.weaponsMenuIndex, select,
};

void runWeaponsMenu() {
    runListMenu(weaponsMenu);
}

// The one select action of the ten weapon category menus.
#include "bodyguard/weapons.h"
#include "runtime/natives.h"
#include "runtime/script_state.h"

void giveWeapon(const ListMenu& menu, std::int32_t line) {
    const WeaponRef& weapon = reinterpret_cast<const WeaponCategory&>(menu).weapons[line];
    // a key is hashed in a call of its own, finished before the give begins
    const Hash hash = weapon.key != nullptr ? natives::hashKey(weapon.key) : weapon.hash;
    natives::giveWeapon(scriptState.currentBodyguard, hash, 1, false);
}

void runWeaponCategoryMenu(const WeaponCategory& category) {
    runListMenu(category.menu);
}

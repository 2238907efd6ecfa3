// What selecting a line of a weapon category does, and running a category menu.
#include "bodyguard/weapons.h"
#include "runtime/natives.h"
#include "runtime/script_state.h"

void giveWeapon(const WeaponRef& weapon) {
    // a key is hashed in a call of its own, finished before the give begins
    const Hash hash = weapon.key != nullptr ? natives::hashKey(weapon.key) : weapon.hash;
    natives::giveWeapon(scriptState.currentBodyguard, hash, 1, false);
}

void runWeaponCategoryMenu(const WeaponCategory& category) {
    runListMenu(category.menu);
}

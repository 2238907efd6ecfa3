// The weapon catalogue: ten categories of weapons, each a list menu whose lines give one weapon
// to the current bodyguard.
#pragma once

#include <cstddef>
#include <cstdint>

#include "menu/list_menu.h"

// How one weapon's hash is had: a fixed hash, or a key that the host game hashes when the line
// is selected.
struct WeaponRef {
    std::uint32_t hash;  // when `key` is null
    const char* key;     // hashed anew at every selection; never cached
};

// One category menu, and the weapon each of its lines gives.
struct WeaponCategory {
    ListMenu menu;             // its select action gives weapons[line]
    const WeaponRef* weapons;  // parallel to menu.items
};

inline constexpr std::size_t weaponCategoryCount = 10;
inline constexpr std::size_t weaponCount = 56;

// The categories' titles, in the order of the weapons menu's lines 1 to 10, whose captions they
// are as well.
inline constexpr const char* weaponCategoryTitles[weaponCategoryCount] = {
    "MELEE WEAPONS", "THROWN WEAPONS", "PISTOLS",       "SMG",
    "SHOTGUNS",      "ASSAULT RIFLES", "SNIPER RIFLES", "LIGHT MACHINE GUNS",
    "HEAVY WEAPONS", "MISC WEAPONS",
};

// In the order of weaponCategoryTitles.
extern const WeaponCategory weaponCatalogue[weaponCategoryCount];

// Gives `weapon` to the current bodyguard: what selecting a line of a category does.
void giveWeapon(const WeaponRef& weapon);

// Runs one category menu until the player leaves it.
void runWeaponCategoryMenu(const WeaponCategory& category);

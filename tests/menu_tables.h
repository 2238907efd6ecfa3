// The plug-in's menus as the tables it runs them from, for tests to take counts and captions
// from rather than copy them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bodyguard/main_menu.h"
#include "bodyguard/weapons.h"
#include "menu/list_menu.h"

// Every list menu: the main menu and the menus it opens, then the weapon categories.
inline std::vector<const ListMenu*> listMenus() {
    std::vector<const ListMenu*> menus = {&mainMenu, &weaponsMenu, &appearanceMenu, &formationMenu,
                                          &miscOptionsMenu};
    for (const WeaponCategory& category : weaponCatalogue)
        menus.push_back(&category.menu);
    return menus;
}

// The weapon category titled `title`. A title none has throws.
inline const ListMenu& categoryMenu(std::string_view title) {
    for (const WeaponCategory& category : weaponCatalogue)
        if (category.menu.title == title) return category.menu;
    throw std::invalid_argument("no weapon category is titled \"" + std::string(title) + "\"");
}

// The captions of `menu`'s lines, as its table holds them.
inline std::vector<std::string> menuCaptions(const ListMenu& menu) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < menu.count; ++i)
        out.push_back(menu.items != nullptr ? menu.items[i].caption : menu.bareCaptions[i]);
    return out;
}

// The line of `menu` captioned `caption`. A caption it has none of throws, which fails the test
// at once.
inline std::int32_t lineOf(const ListMenu& menu, std::string_view caption) {
    const std::vector<std::string> captions = menuCaptions(menu);
    for (std::size_t i = 0; i < captions.size(); ++i)
        if (captions[i] == caption) return static_cast<std::int32_t>(i);
    throw std::invalid_argument(std::string(menu.title) + " has no line \"" + std::string(caption) +
                                "\"");
}

// What a person reads about the world, decided once, words included: which ped the menus act on
// and why, the player's group, and every ped, newest first, already named. The terminal lays it
// out in cells and the page in HTML; neither words the world again, so a new fact of the world
// is added here and every front end shows it.
//
// A line breaks, where it must, at its spaces. A name and its value ("ped 258") and a name of
// several words ("AP PISTOL") are joined by a no-break space, which every front end keeps whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/world.h"
#include "record/ped_fields.h"

namespace emu {

// U+00A0, in UTF-8: the view's one character outside ASCII.
inline constexpr std::string_view noBreak = "\u00a0";

// A list, after its head when it has one: "weapons: PISTOL, KNIFE", "group 1, invincible". A
// list of nothing reads "none".
struct Listing {
    std::string head;                // "weapons:"; empty for none
    std::vector<std::string> items;  // never empty

    // The head and the first `shown` items, each but the list's last followed by a comma: a
    // front end that cuts the list short says how many it left out after it.
    std::string line(std::size_t shown) const;
    std::string line() const { return line(items.size()); }
};

// A line of a ped's, with the name a script or the page knows it by.
struct PedLine {
    std::string_view name;  // "weapons": a literal
    Listing text;           // "weapons: PISTOL, 0x12345678"
};

// A field of a ped's as the view words it: its items, none for an empty list.
struct FieldView {
    const PedField* field;
    std::vector<std::string> items;
};

struct PedView {
    std::int32_t handle = 0;
    bool marked = false;  // the ped the menus act on
    std::string title;    // "ped 258 a_c_cow": its handle and its model's name, or hash
    // state ("group 1, invincible, blip 259"), look ("look: variation 3, no props") and weapons
    // ("weapons: PISTOL, 0x12345678"), named or by hash. The last can grow longest: a front end
    // short of room cuts it short.
    std::vector<PedLine> lines;
    std::vector<FieldView> fields;  // what the lines are made of, field by field
};

struct WorldView {
    // What marks the ped the menus act on, before its title.
    static constexpr std::string_view mark = ">";

    std::string acting;         // which ped the menus act on, and why
    Listing player;             // "player ped 128, group 1, formation 2"
    Listing members;            // of the player's group: "members: 256, 258"
    std::vector<PedView> peds;  // newest first
};

// The view of `world` while the menus act on `current`, as currentPedAfter follows it; 0 for
// none.
WorldView worldView(const World& world, std::int32_t current);

// What changed from `before` to `after`, a line each: the acting, player and members lines as
// they are now, a new ped with all its lines, a ped gone by its title, and a ped's field as its
// row marks a change:
//   the menus act on ped 256, marked >
//   + ped 256 s_m_y_marine_01: group 1, vulnerable, no blip; look: default, no props; weapons: none
//   ped 256: vulnerable -> invincible
//   ped 256 weapons: +PISTOL, -KNIFE
//   - ped 258 s_m_y_marine_02
// The peds come oldest first.
std::vector<std::string> worldChanges(const WorldView& before, const WorldView& after);

// The view as JSON, each line a string, no-break spaces as \u00a0, each ped on a line of its own:
//   {"mark":">","acting":"...","player":"...","members":"...",
//    "peds":[{"handle":258,"marked":true,"title":"...",
//             "lines":{"state":"...","look":"...","weapons":"..."}},...]}
// Its keys always come in this order and a ped is known by its handle, so the views of two
// frames compare key by key and ped by ped.
std::string worldViewJson(const WorldView& view);

// `name` and `value` kept together: "ped 258".
std::string named(std::string_view name, std::string_view value);
std::string named(std::string_view name, std::int32_t value);
// `text` as one word: its spaces never break.
std::string whole(std::string_view text);
// `words` of the view with plain spaces for the no-break ones: words read as they are, never
// laid out again.
std::string plain(std::string_view words);
// The view's title of ped `handle` of `world`, "ped 258 a_c_cow"; empty when there is none.
std::string pedTitle(const World& world, std::int32_t handle);

// What a person calls the model of `hash`: its name, or its hash in hex when the game has none.
std::string modelName(const World& world, std::uint32_t hash);
// What a person calls the weapon of `hash`: its name in the game, or its hash in hex.
std::string weaponName(std::uint32_t hash);

}  // namespace emu

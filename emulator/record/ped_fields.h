// A ped's fields, described once: each row is a field's name, its key in the world's JSON, the
// line of the view that words it and how, and how a change of it is marked. The world's JSON
// (--world, the page's download) writes a ped row by row, the view words it row by row, and the
// changes a story tells are marked row by row: a new fact of a ped is its field in game/world.h,
// the native that sets it, and one row here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/world.h"

namespace emu {

// How a change of a field is told.
enum class ChangeMark : std::uint8_t {
    value,  // its words before and after: "vulnerable -> invincible"
    items,  // the items it gained and lost: "weapons + PISTOL, - KNIFE"
};

struct PedField {
    std::string_view name;  // "weapons": what a change of it is called
    std::string_view key;   // its key in the world's JSON; empty: not written there
    std::string_view line;  // the view's line that words it (pedViewLines); empty: not shown
    ChangeMark change;
    // Its value in the world's JSON.
    void (*json)(std::string& out, const World& world, const Ped& ped);
    // Its items on the view's line, each one word for the view ("group 1", "AP PISTOL"); none
    // for a list with nothing in it.
    std::vector<std::string> (*words)(const World& world, std::int32_t handle, const Ped& ped);
};

// A line of the view of a ped, in the order the view shows them, and the head before its items.
// "title" follows the ped's handle: "ped 258 a_c_cow".
struct PedViewLine {
    std::string_view name;
    std::string_view head;
};
inline constexpr PedViewLine pedViewLines[] = {
    {"title", ""},
    {"state", ""},
    {"look", "look:"},
    {"weapons", "weapons:"},
};

// The rows, in the order the world's JSON writes them.
std::span<const PedField> pedFields();

}  // namespace emu

// A ped's fields, described once: each row is a field's name, its key in the world's JSON, the
// line of the view that words it and how, and how a change of it is marked. The world's JSON
// (--world, the page's download) writes a ped row by row, the view words it row by row, and the
// changes a story tells are marked row by row. Beside them, the player's group's fields, and
// every call that writes a field of either, a row for each native and field: a new fact of a ped
// is its field in game/world.h, the native that sets it, one row of its field here and one of
// each write.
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

// The fields of the player's group, as the view names them on its player and members lines:
// "player ped 128, group 1, formation 2", "members: 256, 258".
inline constexpr std::string_view formationField = "formation";
inline constexpr std::string_view membersField = "members";
inline constexpr std::string_view groupFields[] = {formationField, membersField};

// Which ped or group a call writes a field of, and when. Written means as a watchpoint sees it:
// a call that acts on a ped or group writes the field, whatever value it had, and one that finds
// nothing to act on writes nothing. A call the host refused, for its arguments, writes nothing.
enum class Writes : std::uint8_t {
    // of a ped
    created,      // every field of the ped it returns, which it made
    deleted,      // every field of the ped its first argument's variable named, which it deleted
    ped,          // the ped its first argument names
    weapon,       // as ped, and of the weapons the one its second argument names, the rest not
    joining,      // the ped its first argument names, when the group its second names exists
    dismissed,    // each ped in the group its first argument names, as the call began
    blipAdded,    // the ped its first argument names, when it returns a blip it made for it
    blipSet,      // the ped that the blip its first argument names marks
    blipRemoved,  // the ped that the blip its first argument's variable named marked, now gone
    // of a group
    group,       // the group its first argument names
    joined,      // the group its second argument names, when the ped its first names joins it, and
                 // the group that ped left for it
    memberGone,  // the group of the ped it deleted
};

struct FieldWrite {
    std::string_view native;  // as the natives table names it
    std::string_view field;   // a ped's or the group's; empty: every field of the ped
    Writes writes;
};

// Every write of a field: a row for each native and each field it writes.
std::span<const FieldWrite> fieldWrites();
// Whether `writes` names a group rather than a ped.
constexpr bool writesGroup(Writes writes) {
    return writes >= Writes::group;
}

}  // namespace emu

#include "record/ped_fields.h"

#include <utility>

#include "record/json.h"
#include "record/world_json.h"
#include "record/world_view.h"

namespace emu {

namespace {

// ---- a field's value in the world's JSON, by its type

void appendValue(std::string& out, std::int32_t v) {
    json::appendInt(out, v);
}
void appendValue(std::string& out, std::uint32_t v) {  // a hash
    json::appendHash(out, v);
}
void appendValue(std::string& out, float v) {
    json::appendFloat(out, v);
}
void appendValue(std::string& out, bool v) {
    json::appendBool(out, v);
}
void appendValue(std::string& out, const Vec3& v) {
    appendVec3(out, v);
}

// A lambda rather than a function template: a template's instance may be a weak symbol, whose
// address a sanitized build won't compare with null as the table below is checked.
template <auto member>
constexpr auto value =
    [](std::string& out, const World& /*world*/, const Ped& ped) { appendValue(out, ped.*member); };

void weaponsJson(std::string& out, const World& /*world*/, const Ped& ped) {
    json::appendList(
        out, ped.weapons,
        [&](const Weapon& w) {
            out += "{\"hash\":";
            json::appendHash(out, w.hash);
            out += ",\"ammo\":";
            json::appendInt(out, w.ammo);
            out += ",\"equipped\":";
            json::appendBool(out, w.equipped);
            out += '}';
        },
        false);
}

// ---- a field's words in the view

std::vector<std::string> one(std::string word) {
    return {std::move(word)};
}

std::vector<std::string> blips(const World& world, std::int32_t handle) {
    std::vector<std::string> out;
    for (const auto& [blip, b] : world.blips)
        if (b.entity == handle) out.push_back(named("blip", blip));
    if (out.empty()) out.push_back(named("no", "blip"));
    return out;
}

std::vector<std::string> weapons(const Ped& ped) {
    std::vector<std::string> out;
    for (const Weapon& w : ped.weapons)
        out.push_back(whole(weaponName(w.hash)));
    return out;
}

using W = const World&;
using P = const Ped&;
using H = std::int32_t;

constexpr PedField rows[] = {
    {"model", "model", "title", ChangeMark::value,
     [](std::string& out, W w, P p) { json::appendString(out, modelName(w, p.model)); },
     [](W w, H, P p) { return one(modelName(w, p.model)); }},
    {"type", "type", "", ChangeMark::value, value<&Ped::type>, nullptr},
    {"position", "position", "", ChangeMark::value, value<&Ped::position>, nullptr},
    {"heading", "heading", "", ChangeMark::value, value<&Ped::heading>, nullptr},
    {"group", "group", "state", ChangeMark::value, value<&Ped::group>,
     [](W, H, P p) { return one(p.group != 0 ? named("group", p.group) : named("no", "group")); }},
    {"relationship", "relationship", "", ChangeMark::value, value<&Ped::relationship>, nullptr},
    {"never leaves group", "neverLeavesGroup", "", ChangeMark::value, value<&Ped::neverLeavesGroup>,
     nullptr},
    {"set-up", "setup", "", ChangeMark::value,
     [](std::string& out, W, P p) {
         out += '[';
         json::appendFloat(out, p.setupFloat);
         out += ',';
         json::appendInt(out, p.setupFloatInt);
         out += ',';
         json::appendInt(out, p.setupInt);
         out += ']';
     },
     nullptr},
    {"invincible", "invincible", "state", ChangeMark::value, value<&Ped::invincible>,
     [](W, H, P p) { return one(p.invincible ? "invincible" : "vulnerable"); }},
    {"variation", "variation", "look", ChangeMark::value, value<&Ped::variation>,
     [](W, H, P p) { return one(p.variation != 0 ? named("variation", p.variation) : "default"); }},
    {"props", "props", "look", ChangeMark::value, value<&Ped::props>,
     [](W, H, P p) { return one(p.props != 0 ? named("props", p.props) : named("no", "props")); }},
    {"weapons", "weapons", "weapons", ChangeMark::items, weaponsJson,
     [](W, H, P p) { return weapons(p); }},
    // the world keeps blips apart from peds: its JSON lists them on their own
    {"blips", "", "state", ChangeMark::value, nullptr, [](W w, H h, P) { return blips(w, h); }},
};

// Checked as the table is compiled: a field in the JSON can be written, one in the view is on a
// line the view has and can be worded.
constexpr bool rowsWhole() {
    for (const PedField& f : rows) {
        if (f.key.empty() != (f.json == nullptr)) return false;
        if (f.line.empty() != (f.words == nullptr)) return false;
        bool known = f.line.empty();
        for (const PedViewLine& line : pedViewLines)
            known = known || line.name == f.line;
        if (!known) return false;
    }
    return true;
}
static_assert(rowsWhole(), "a ped's field is written or worded without the means to");

constexpr FieldWrite writes[] = {
    {"ped_create", "", Writes::created},
    {"ped_delete", "", Writes::deleted},
    {"ped_delete", membersField, Writes::memberGone},
    {"ped_relationship_group", "relationship", Writes::ped},
    {"ped_never_leaves_group", "never leaves group", Writes::ped},
    {"ped_setup_float_int", "set-up", Writes::ped},
    {"ped_setup_int", "set-up", Writes::ped},
    {"entity_invincible", "invincible", Writes::ped},
    {"weapons_remove_all", "weapons", Writes::ped},
    {"weapon_give", "weapons", Writes::weapon},
    {"ped_default_variation", "variation", Writes::ped},
    {"ped_random_variation", "variation", Writes::ped},
    {"ped_clear_props", "props", Writes::ped},
    {"ped_random_props", "props", Writes::ped},
    {"group_add_member", "group", Writes::joining},
    {"group_add_member", membersField, Writes::joined},
    {"group_dismiss", "group", Writes::dismissed},
    {"group_dismiss", membersField, Writes::group},
    {"group_formation", formationField, Writes::group},
    {"blip_add_for_entity", "blips", Writes::blipAdded},
    {"blip_setting", "blips", Writes::blipSet},
    {"blip_remove", "blips", Writes::blipRemoved},
};

// Checked as the table is compiled: a write of a ped names a ped's field, or every field when it
// makes or deletes the ped, and a write of a group names a field of the group.
constexpr bool writesWhole() {
    for (const FieldWrite& w : writes) {
        bool known = false;
        if (writesGroup(w.writes)) {
            for (const std::string_view name : groupFields)
                known = known || name == w.field;
        } else if (w.field.empty()) {
            known = w.writes == Writes::created || w.writes == Writes::deleted;
        } else {
            for (const PedField& f : rows)
                known = known || f.name == w.field;
        }
        if (!known) return false;
    }
    return true;
}
static_assert(writesWhole(), "a write of a field that the ped or the group doesn't have");

}  // namespace

std::span<const PedField> pedFields() {
    return rows;
}

std::span<const FieldWrite> fieldWrites() {
    return writes;
}

}  // namespace emu

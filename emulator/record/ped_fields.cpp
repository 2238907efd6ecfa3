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

}  // namespace

std::span<const PedField> pedFields() {
    return rows;
}

}  // namespace emu

/*
 * Builds the JSON document of a world by appending to one string from start to end: the player,
 * then the models in use, the groups, the peds and the blips. The keys of groups, blips and the
 * player are spelled out here, while a ped's come from the table pedFields(), in that table's
 * order. Since the text is byte for byte what others compare, moving an append changes the format.
 */
#include "record/world_json.h"

#include "record/json.h"
#include "record/ped_fields.h"

namespace emu {

namespace {

using json::appendFloat;
using json::appendHash;
using json::appendInt;
using json::appendList;
using json::appendString;

// A state without a case of its own is written as "idle", so one added to the enum needs a case
// here.
const char* stateName(Model::State s) {
    switch (s) {
        case Model::State::loading:
            return "loading";
        case Model::State::loaded:
            return "loaded";
        default:
            return "idle";
    }
}

}  // namespace

void appendVec3(std::string& out, const Vec3& v) {
    out += '[';
    appendFloat(out, v.x);
    out += ',';
    appendFloat(out, v.y);
    out += ',';
    appendFloat(out, v.z);
    out += ']';
}

std::string worldJson(const World& world) {
    std::string out = "{\"player\":{\"index\":";
    appendInt(out, world.player.index);
    out += ",\"ped\":";
    appendInt(out, world.player.ped);
    out += ",\"position\":";
    appendVec3(out, world.player.position);
    out += ",\"heading\":";
    appendFloat(out, world.player.heading);
    out += ",\"group\":";
    appendInt(out, world.playerGroup);
    out += "},\n\"models\":";

    // only the models that are not idle: the rest is the same in every world
    std::vector<std::pair<std::uint32_t, const Model*>> busy;
    // The pointers lead into world.models, which stays as it is while the list is written; the
    // walk's order carries over to the output.
    for (const auto& [hash, m] : world.models)
        if (m.state != Model::State::idle) busy.emplace_back(hash, &m);
    appendList(out, busy, [&](const auto& entry) {
        out += "{\"name\":";
        appendString(out, entry.second->name);
        out += ",\"hash\":";
        appendHash(out, entry.first);
        out += ",\"state\":\"";
        out += stateName(entry.second->state);
        out += "\"}";
    });

    out += ",\n\"groups\":";
    appendList(out, world.groups, [&](const auto& entry) {
        out += "{\"id\":";
        appendInt(out, entry.first);
        out += ",\"formation\":";
        appendInt(out, entry.second.formation);
        out += ",\"members\":";
        appendList(
            out, world.groupMembers(entry.first), [&](std::int32_t m) { appendInt(out, m); },
            false);
        out += '}';
    });

    out += ",\n\"peds\":";
    appendList(out, world.peds, [&](const auto& entry) {
        out += "{\"handle\":";
        appendInt(out, entry.first);
        // The handle is written first, so each field can put a comma before its key. A field with
        // an empty key has no place in the JSON. Keys go out unescaped and must need no escaping;
        // field.json adds the value alone.
        for (const PedField& field : pedFields()) {
            if (field.key.empty()) continue;
            out += ",\"";
            out += field.key;
            out += "\":";
            field.json(out, world, entry.second);
        }
        out += '}';
    });

    out += ",\n\"blips\":";
    appendList(out, world.blips, [&](const auto& entry) {
        out += "{\"handle\":";
        appendInt(out, entry.first);
        out += ",\"entity\":";
        appendInt(out, entry.second.entity);
        out += ",\"setting\":";
        appendInt(out, entry.second.setting);
        out += '}';
    });
    out += "}\n";
    return out;
}

}  // namespace emu

#include "record/world_view.h"

#include <initializer_list>
#include <utility>

#include "base/hex.h"
#include "game/weapon_names.h"
#include "record/json.h"

namespace emu {

namespace {

// `name` and `value` kept together: "ped 258".
std::string named(std::string_view name, const std::string& value) {
    std::string out(name);
    out += noBreak;
    out += value;
    return out;
}

std::string named(std::string_view name, std::int32_t value) {
    return named(name, std::to_string(value));
}

// `text` as one word: its spaces never break.
std::string whole(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ')
            out += noBreak;
        else
            out += c;
    }
    return out;
}

Listing listing(std::string head, std::vector<std::string> items) {
    if (items.empty()) items.emplace_back("none");
    return Listing{std::move(head), std::move(items)};
}

std::string acting(const World& world, std::int32_t current) {
    if (current == 0) return "the menus act on no ped until the next spawn";
    // a ped deleted behind the menus' back, or a handle the game made up
    if (!world.hasPed(current))
        return "the menus act on " + named("ped", current) +
               ", which doesn't exist, until the next spawn";
    return "the menus act on " + named("ped", current) + ", marked " + std::string(WorldView::mark);
}

std::string player(const World& world) {
    const auto group = world.groups.find(world.playerGroup);
    return "player " + named("ped", world.player.ped) + ", " + named("group", world.playerGroup) +
           ", " +
           named("formation",
                 group != world.groups.end() ? std::to_string(group->second.formation) : "-");
}

std::string state(const World& world, std::int32_t handle, const Ped& ped) {
    std::string out = ped.group != 0 ? named("group", ped.group) : named("no", "group");
    out += ped.invincible ? ", invincible" : ", vulnerable";
    bool blip = false;
    for (const auto& [blipHandle, b] : world.blips) {
        if (b.entity != handle) continue;
        out += ", " + named("blip", blipHandle);
        blip = true;
    }
    if (!blip) out += ", " + named("no", "blip");
    return out;
}

std::string look(const Ped& ped) {
    return "look: " +
           (ped.variation != 0 ? named("variation", ped.variation) : std::string("default")) +
           ", " + (ped.props != 0 ? named("props", ped.props) : named("no", "props"));
}

PedView pedView(const World& world, std::int32_t handle, const Ped& ped, std::int32_t current) {
    std::vector<std::string> weapons;
    for (const Weapon& w : ped.weapons)
        weapons.push_back(whole(weaponName(w.hash)));
    return PedView{
        .handle = handle,
        .marked = handle == current,
        .title = named("ped", handle) + " " + modelName(world, ped.model),
        .state = state(world, handle, ped),
        .look = look(ped),
        .weapons = listing("weapons:", std::move(weapons)),
    };
}

// A line as a JSON string. appendString writes each byte outside ASCII as a character of its own,
// so the no-break spaces are written here, as the one character they are.
void appendLine(std::string& out, std::string_view line) {
    out += '"';
    for (std::size_t from = 0;;) {
        const std::size_t at = line.find(noBreak, from);
        std::string piece;
        json::appendString(piece, line.substr(from, at - from));
        out.append(piece, 1, piece.size() - 2);  // without its quotes
        if (at == std::string_view::npos) break;
        out += "\\u00a0";
        from = at + noBreak.size();
    }
    out += '"';
}

// Each of `lines` after a comma, as "key":"line".
void appendLines(std::string& out,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> lines) {
    for (const auto& [key, line] : lines) {
        out += ",\"";
        out += key;
        out += "\":";
        appendLine(out, line);
    }
}

}  // namespace

std::string Listing::line(std::size_t shown) const {
    std::string out = head;
    for (std::size_t i = 0; i < shown && i < items.size(); ++i) {
        out += ' ';
        out += items[i];
        if (i + 1 < items.size()) out += ',';
    }
    return out;
}

WorldView worldView(const World& world, std::int32_t current) {
    std::vector<std::string> members;
    for (const std::int32_t m : world.groupMembers(world.playerGroup))
        members.push_back(std::to_string(m));
    WorldView view{
        .acting = acting(world, current),
        .player = player(world),
        .members = listing("members:", std::move(members)),
        .peds = {},
    };
    // handles are never reused and grow, so the newest ped has the highest
    for (auto p = world.peds.rbegin(); p != world.peds.rend(); ++p)
        view.peds.push_back(pedView(world, p->first, p->second, current));
    return view;
}

std::string worldViewJson(const WorldView& view) {
    std::string out = "{\"mark\":";
    appendLine(out, WorldView::mark);
    appendLines(
        out, {{"acting", view.acting}, {"player", view.player}, {"members", view.members.line()}});
    out += ",\"peds\":";
    json::appendList(out, view.peds, [&](const PedView& p) {
        out += "{\"handle\":";
        json::appendInt(out, p.handle);
        out += ",\"marked\":";
        json::appendBool(out, p.marked);
        appendLines(out, {{"title", p.title},
                          {"state", p.state},
                          {"look", p.look},
                          {"weapons", p.weapons.line()}});
        out += '}';
    });
    out += '}';
    return out;
}

std::string modelName(const World& world, std::uint32_t hash) {
    const auto m = world.models.find(hash);
    return m != world.models.end() ? m->second.name : hexCode(hash, 8);
}

std::string weaponName(std::uint32_t hash) {
    const char* name = weaponNameOf(hash);
    return name != nullptr ? name : hexCode(hash, 8);
}

}  // namespace emu

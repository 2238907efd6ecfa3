#include "record/world_view.h"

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

Listing player(const World& world) {
    const auto group = world.groups.find(world.playerGroup);
    return listing("player", {named("ped", world.player.ped), named("group", world.playerGroup),
                              named("formation", group != world.groups.end()
                                                     ? std::to_string(group->second.formation)
                                                     : "-")});
}

Listing members(const World& world) {
    std::vector<std::string> out;
    for (const std::int32_t m : world.groupMembers(world.playerGroup))
        out.push_back(std::to_string(m));
    return listing("members:", std::move(out));
}

Listing state(const World& world, std::int32_t handle, const Ped& ped) {
    std::vector<std::string> out{ped.group != 0 ? named("group", ped.group) : named("no", "group"),
                                 ped.invincible ? "invincible" : "vulnerable"};
    const std::size_t noBlip = out.size();
    for (const auto& [blip, b] : world.blips)
        if (b.entity == handle) out.push_back(named("blip", blip));
    if (out.size() == noBlip) out.push_back(named("no", "blip"));
    return listing("", std::move(out));
}

Listing look(const Ped& ped) {
    return listing("look:", {ped.variation != 0 ? named("variation", ped.variation) : "default",
                             ped.props != 0 ? named("props", ped.props) : named("no", "props")});
}

Listing weapons(const Ped& ped) {
    std::vector<std::string> out;
    for (const Weapon& w : ped.weapons)
        out.push_back(whole(weaponName(w.hash)));
    return listing("weapons:", std::move(out));
}

PedView pedView(const World& world, std::int32_t handle, const Ped& ped, std::int32_t current) {
    return PedView{
        .handle = handle,
        .marked = handle == current,
        .title = named("ped", handle) + " " + modelName(world, ped.model),
        .lines = {{"state", state(world, handle, ped)},
                  {"look", look(ped)},
                  {"weapons", weapons(ped)}},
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

}  // namespace

std::string Listing::line(std::size_t shown) const {
    std::string out = head;
    for (std::size_t i = 0; i < shown && i < items.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += items[i];
        if (i + 1 < items.size()) out += ',';
    }
    return out;
}

WorldView worldView(const World& world, std::int32_t current) {
    WorldView view{
        .acting = acting(world, current),
        .player = player(world),
        .members = members(world),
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
    out += ",\"acting\":";
    appendLine(out, view.acting);
    out += ",\"player\":";
    appendLine(out, view.player.line());
    out += ",\"members\":";
    appendLine(out, view.members.line());
    out += ",\"peds\":";
    json::appendList(out, view.peds, [&](const PedView& p) {
        out += "{\"handle\":";
        json::appendInt(out, p.handle);
        out += ",\"marked\":";
        json::appendBool(out, p.marked);
        out += ",\"title\":";
        appendLine(out, p.title);
        out += ",\"lines\":{";
        for (const PedLine& line : p.lines) {
            if (out.back() != '{') out += ',';
            json::appendString(out, line.name);
            out += ':';
            appendLine(out, line.text.line());
        }
        out += "}}";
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

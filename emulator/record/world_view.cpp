/*
 * Words a world as text for people and tells what changed between two such wordings. worldView
 * takes a World and gives a WorldView: a line on the ped acted on, the player, the group's
 * members, and one PedView for each ped, worded through pedFields() and laid out by pedViewLines.
 * worldChanges then works on two views alone, without the worlds, and worldViewJson writes one
 * view out. Inside the text, no-break spaces hold a name and its value together; named and whole
 * put them in, plain turns them back into spaces.
 */
#include "record/world_view.h"

#include <algorithm>
#include <utility>

#include "base/hex.h"
#include "game/weapon_names.h"
#include "record/json.h"

namespace emu {

namespace {

// An empty list gets the item "none", so a row with nothing to tell still reads as a full one.
Listing listing(std::string head, std::vector<std::string> items) {
    if (items.empty()) items.emplace_back("none");
    return Listing{std::move(head), std::move(items)};
}

// Handle 0 stands for no ped, so it is tested before the lookup in the world.
std::string acting(const World& world, std::int32_t current) {
    if (current == 0) return "the menus act on no ped until the next spawn";
    // a ped deleted behind the menus' back, or a handle the game made up
    if (!world.hasPed(current))
        return "the menus act on " + named("ped", current) +
               ", which doesn't exist, until the next spawn";
    return "the menus act on " + named("ped", current) + ", marked " + std::string(WorldView::mark);
}

// The player's group may be missing from the world: its number is shown all the same, with "-" as
// the formation.
Listing player(const World& world) {
    const auto group = world.groups.find(world.playerGroup);
    return listing("player", {named("ped", world.player.ped), named("group", world.playerGroup),
                              named(formationField, group != world.groups.end()
                                                        ? std::to_string(group->second.formation)
                                                        : "-")});
}

Listing members(const World& world) {
    std::vector<std::string> out;
    for (const std::int32_t m : world.groupMembers(world.playerGroup))
        out.push_back(std::to_string(m));
    return listing(std::string(membersField) + ':', std::move(out));
}

// Words each field once, then deals the items out to the lines. Items in a line keep the order of
// pedFields(). A field whose line isn't in pedViewLines shows in no line but stays in view.fields,
// so its changes are still reported.
PedView pedView(const World& world, std::int32_t handle, const Ped& ped, std::int32_t current) {
    PedView view{.handle = handle,
                 .marked = handle == current,
                 .title = named("ped", handle),
                 .lines = {},
                 .fields = {}};
    // The view keeps a pointer to the field, so the table behind pedFields() has to outlive the
    // views. Fields without words are left out here, whatever the world.
    for (const PedField& field : pedFields())
        if (field.words != nullptr)
            view.fields.push_back({&field, field.words(world, handle, ped)});
    for (const PedViewLine& line : pedViewLines) {
        std::vector<std::string> items;
        for (const FieldView& f : view.fields)
            if (f.field->line == line.name)
                items.insert(items.end(), f.items.begin(), f.items.end());
        // Title items go straight after the ped's name, without listing(), so a ped with none of
        // them gets no "none" in its title.
        if (line.name == "title") {
            for (const std::string& item : items)
                view.title += ' ' + item;
        } else {
            view.lines.push_back({line.name, listing(std::string(line.head), std::move(items))});
        }
    }
    return view;
}

// The change of one field, as its row marks it; empty when it didn't change.
std::string fieldChange(std::int32_t handle, const FieldView& before, const FieldView& after) {
    if (before.items == after.items) return "";
    std::string out = named("ped", handle);
    // A field marked by value shows both states in full. Going through listing() words an empty
    // side too: from no items to x gives "ped 5: none -> x".
    if (after.field->change == ChangeMark::value) {
        const auto words = [](const std::vector<std::string>& items) {
            return listing("", items).line();
        };
        return out + ": " + words(before.items) + " -> " + words(after.items);
    }
    out += ' ';
    out += after.field->name;
    out += ':';
    // Names the items that `others` lacks. The colon at the end of `out` tells that nothing is
    // listed yet, which holds across both calls: from a, b to b, c the row ends in ": +c, -a".
    const auto mark = [&](const std::vector<std::string>& items,
                          const std::vector<std::string>& others, char sign) {
        for (const std::string& item : items)
            if (std::find(others.begin(), others.end(), item) == others.end())
                out += (out.back() == ':' ? " " : ", ") + std::string(1, sign) + item;
    };
    mark(after.items, before.items, '+');
    mark(before.items, after.items, '-');
    return out;
}

// The lines follow the title, parted by "; ". The first is known by its address, so the loop has
// to go by reference, not by copy.
std::string newPed(const PedView& ped) {
    std::string out = "+ " + ped.title + ":";
    for (const PedLine& line : ped.lines)
        out += (&line == &ped.lines.front() ? " " : "; ") + line.text.line();
    return out;
}

// A line as a JSON string. appendString writes each byte outside ASCII as a character of its own,
// so the no-break spaces are written here, as the one character they are.
void appendLine(std::string& out, std::string_view line) {
    out += '"';
    for (std::size_t from = 0;;) {
        const std::size_t at = line.find(noBreak, from);
        std::string piece;
        // At the last piece `at` is npos, and substr cuts the huge count down to what is left.
        json::appendString(piece, line.substr(from, at - from));
        out.append(piece, 1, piece.size() - 2);  // without its quotes
        if (at == std::string_view::npos) break;
        out += "\\u00a0";
        from = at + noBreak.size();
    }
    out += '"';
}

}  // namespace

// The no-break space keeps a wrapped line from parting the name and its value.
std::string named(std::string_view name, std::string_view value) {
    std::string out(name);
    out += noBreak;
    out += value;
    return out;
}

std::string named(std::string_view name, std::int32_t value) {
    return named(name, std::to_string(value));
}

// Only the plain space is replaced; tabs and newlines stay as they are.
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

// Shows the first `shown` items. The comma depends on whether more items exist, not on whether
// they are shown: two of a, b, c give "a, b,", which tells that the list goes on. An empty head
// leaves no space at the start.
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

// The first three rows are given as they now read. The peds are then merged by handle, which needs
// both views in the order worldView gives them.
std::vector<std::string> worldChanges(const WorldView& before, const WorldView& after) {
    std::vector<std::string> out;
    const auto line = [&](const std::string& then, const std::string& now) {
        if (then != now) out.push_back(now);
    };
    line(before.acting, after.acting);
    line(before.player.line(), after.player.line());
    line(before.members.line(), after.members.line());

    // both lists are newest first: walked from their ends, the peds come oldest first
    auto then = before.peds.rbegin(), now = after.peds.rbegin();
    while (then != before.peds.rend() || now != after.peds.rend()) {
        // The lower handle goes first, and an end is tested before its iterator is read. With 3
        // and 5 before, 5 and 6 after: 3 is gone, 5 is compared field by field, 6 is new.
        if (now == after.peds.rend() ||
            (then != before.peds.rend() && then->handle < now->handle)) {
            out.push_back("- " + then->title);
            ++then;
        } else if (then == before.peds.rend() || now->handle < then->handle) {
            out.push_back(newPed(*now));
            ++now;
        } else {
            // one description made both, so their fields come in the same order
            for (std::size_t f = 0; f < now->fields.size(); ++f)
                if (std::string change = fieldChange(now->handle, then->fields[f], now->fields[f]);
                    !change.empty())
                    out.push_back(std::move(change));
            // The same handle on both sides is the same ped, so both move on together.
            ++then, ++now;
        }
    }
    return out;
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
            // An opening brace at the end of `out` means no line is written yet; after one, the
            // text ends with the quote from appendLine.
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

// Undoes whole(), and also parts what named() joined with an ordinary space.
std::string plain(std::string_view words) {
    std::string out;
    for (std::size_t from = 0;;) {
        const std::size_t at = words.find(noBreak, from);
        out.append(words.substr(from, at - from));
        if (at == std::string_view::npos) return out;
        out += ' ';
        from = at + noBreak.size();
    }
}

// Empty when the world has no such ped. The 0 for the current ped bears only on the mark, which
// the title doesn't hold.
std::string pedTitle(const World& world, std::int32_t handle) {
    const auto ped = world.peds.find(handle);
    return ped != world.peds.end() ? pedView(world, handle, ped->second, 0).title : "";
}

// A hash the world has no model for is shown in hex.
std::string modelName(const World& world, std::uint32_t hash) {
    const auto m = world.models.find(hash);
    return m != world.models.end() ? m->second.name : hexCode(hash, 8);
}

std::string weaponName(std::uint32_t hash) {
    const char* name = weaponNameOf(hash);
    return name != nullptr ? name : hexCode(hash, 8);
}

}  // namespace emu

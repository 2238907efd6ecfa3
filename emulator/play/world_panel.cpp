#include "play/world_panel.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "base/hex.h"
#include "game/weapon_names.h"

namespace emu {

namespace {

constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

std::string hex(std::uint32_t v) {
    return hexCode(v, 8);
}

// Stands for a space that layOut never breaks a line at: "group 1" stays on one line.
constexpr char glue = '\x01';

// `name` and `value` as one word: `name`, a space that never breaks, `value`.
std::string named(const std::string& name, const std::string& value) {
    return name + glue + value;
}

// "+N more", and what, for the N things left out. Appended a piece at a time: GCC 12 warns,
// wrongly, of an overlapping copy in "+" + std::to_string(n) once it is inlined.
std::string more(std::size_t n, const char* what = "") {
    std::string out = "+";
    out += std::to_string(n);
    out += " more";
    out += what;
    return out;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        std::replace(word.begin(), word.end(), glue, ' ');
        out.push_back(word);
    }
    return out;
}

// `words` laid out in lines of at most `width`, the first after `indent` spaces and the rest
// after `indent` + `more` spaces. A word is never cut: one longer than a line stands alone.
std::vector<std::string> layOut(const std::vector<std::string>& words, std::size_t indent,
                                std::size_t more, std::size_t width) {
    std::vector<std::string> lines{std::string(indent, ' ')};
    std::size_t start = indent;  // where the words of the line now filled begin
    for (const std::string& word : words) {
        std::string& line = lines.back();
        if (line.size() > start && line.size() + 1 + word.size() > width) {
            lines.push_back(std::string(indent + more, ' '));
            start = indent + more;
        }
        if (lines.back().size() > start) lines.back() += ' ';
        lines.back() += word;
    }
    return lines;
}

// A list after `head`: its items comma-separated and wrapped as layOut does, in at most
// `maxLines` lines; when they don't all fit, the last line ends in "+N more" for the N left out.
std::vector<std::string> listed(const std::string& head, const std::vector<std::string>& items,
                                std::size_t indent, std::size_t width, std::size_t maxLines) {
    for (std::size_t shown = items.size();; --shown) {
        std::vector<std::string> words = wordsOf(head);
        for (std::size_t i = 0; i < shown; ++i)
            words.push_back(items[i] + (i + 1 < items.size() ? "," : ""));
        if (shown < items.size()) words.push_back(more(items.size() - shown));
        std::vector<std::string> lines = layOut(words, indent, 2, width);
        if (lines.size() <= maxLines || shown == 0) return lines;
    }
}

std::string modelName(const World& world, std::uint32_t hash) {
    const auto m = world.models.find(hash);
    return m != world.models.end() ? m->second.name : hex(hash);
}

// One ped's lines, its weapons in at most `weaponLines` of them.
std::vector<std::string> pedLines(const World& world, std::int32_t handle, const Ped& ped,
                                  std::int32_t current, std::size_t width,
                                  std::size_t weaponLines) {
    std::vector<std::string> out =
        layOut(wordsOf((handle == current ? "> " : "") + named("ped", std::to_string(handle)) +
                       " " + modelName(world, ped.model)),
               handle == current ? 0 : 2, 4, width);

    std::string state =
        ped.group != 0 ? named("group", std::to_string(ped.group)) : named("no", "group");
    state += ped.invincible ? ", invincible" : ", vulnerable";
    const auto blip = std::find_if(world.blips.begin(), world.blips.end(),
                                   [&](const auto& b) { return b.second.entity == handle; });
    state += ", " + (blip != world.blips.end() ? named("blip", std::to_string(blip->first))
                                               : named("no", "blip"));
    for (std::string& line : layOut(wordsOf(state), 4, 2, width))
        out.push_back(std::move(line));

    const std::string look =
        "look: " +
        (ped.variation != 0 ? named("variation", std::to_string(ped.variation))
                            : std::string("default")) +
        ", " + (ped.props != 0 ? named("props", std::to_string(ped.props)) : named("no", "props"));
    for (std::string& line : layOut(wordsOf(look), 4, 2, width))
        out.push_back(std::move(line));

    std::vector<std::string> weapons;
    for (const Weapon& w : ped.weapons)
        weapons.push_back(weaponName(w.hash));
    if (weapons.empty()) weapons.push_back("none");
    for (std::string& line : listed("weapons:", weapons, 4, width, weaponLines))
        out.push_back(std::move(line));
    return out;
}

}  // namespace

std::string weaponName(std::uint32_t hash) {
    const char* name = weaponNameOf(hash);
    return name != nullptr ? name : hex(hash);
}

std::vector<std::string> worldPanel(const World& world, std::int32_t current, int width,
                                    int height) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
    const std::size_t h = static_cast<std::size_t>(std::max(height, 0));
    std::vector<std::string> out;
    auto add = [&out](std::vector<std::string> lines) {
        for (std::string& line : lines)
            out.push_back(std::move(line));
    };

    // what WEAPONS, APPEARANCE, MISC and DELETE act on, said first
    std::string acting;
    if (current == 0)
        acting = "the menus act on no ped until the next spawn";
    else if (world.peds.count(current) == 0)
        acting = "the menus act on " + named("ped", std::to_string(current)) +
                 ", which doesn't exist, until the next spawn";
    else
        acting = "the menus act on " + named("ped", std::to_string(current)) + ", marked >";
    add(layOut(wordsOf(acting), 0, 2, w));

    const auto group = world.groups.find(world.playerGroup);
    add(layOut(
        wordsOf("player " + named("ped", std::to_string(world.player.ped)) + ", " +
                named("group", std::to_string(world.playerGroup)) + ", " +
                named("formation",
                      group != world.groups.end() ? std::to_string(group->second.formation) : "-")),
        0, 2, w));
    std::vector<std::string> members;
    for (const std::int32_t m : world.groupMembers(world.playerGroup))
        members.push_back(std::to_string(m));
    if (members.empty()) members.push_back("none");
    add(listed("members:", members, 0, w, 2));

    // the peds, newest first, each whole while they fit, and a line for those that don't
    std::size_t left = world.peds.size();
    for (auto p = world.peds.rbegin(); p != world.peds.rend(); ++p) {
        const std::size_t room = h > out.size() ? h - out.size() : 0;
        const std::size_t note = left > 1 ? 1 : 0;  // "+N more peds", should the next not fit
        std::vector<std::string> block =
            pedLines(world, p->first, p->second, current, w, unlimited);
        if (1 + block.size() + note > room) {
            // the newest ped is shown all the same, with as many of its weapons as fit
            const std::size_t fixed =
                pedLines(world, p->first, p->second, current, w, 1).size() - 1;
            if (left < world.peds.size() || 1 + fixed + 1 + note > room) break;
            block = pedLines(world, p->first, p->second, current, w, room - 1 - fixed - note);
        }
        out.emplace_back();
        add(std::move(block));
        --left;
    }
    if (left > 0) {
        if (out.size() >= h && !out.empty()) out.pop_back();
        out.push_back(more(left, left > 1 ? " peds" : " ped"));
    }
    if (out.size() > h) out.resize(h);
    return out;
}

}  // namespace emu

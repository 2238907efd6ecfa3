#include "play/world_panel.h"

#include <algorithm>

#include "base/hex.h"
#include "game/weapon_names.h"

namespace emu {

namespace {

std::string hex(std::uint32_t v) {
    return hexCode(v, 8);
}

// `head` and then `words`, comma-separated, wrapped to `width` with `indent` spaces before
// every line after the first.
void appendWrapped(std::vector<std::string>& out, std::string head,
                   const std::vector<std::string>& words, int width, std::size_t indent) {
    std::string line = std::move(head);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string word = words[i] + (i + 1 < words.size() ? "," : "");
        const bool fresh = line.size() <= indent;
        if (!fresh && static_cast<int>(line.size() + 1 + word.size()) > width) {
            out.push_back(line);
            line = std::string(indent, ' ');
        }
        if (line.size() > indent && line.back() != ' ') line += ' ';
        line += word;
    }
    out.push_back(line);
}

std::string modelName(const World& world, std::uint32_t hash) {
    const auto m = world.models.find(hash);
    return m != world.models.end() ? m->second.name : hex(hash);
}

}  // namespace

std::string weaponName(std::uint32_t hash) {
    const char* name = weaponNameOf(hash);
    return name != nullptr ? name : hex(hash);
}

std::vector<std::string> worldPanel(const World& world, std::int32_t current, int width) {
    std::vector<std::string> out;
    const auto group = world.groups.find(world.playerGroup);
    out.push_back("player ped " + std::to_string(world.player.ped) + ", group " +
                  std::to_string(world.playerGroup) + ", formation " +
                  (group != world.groups.end() ? std::to_string(group->second.formation) : "-"));
    std::vector<std::string> members;
    for (const std::int32_t m : world.groupMembers(world.playerGroup))
        members.push_back(std::to_string(m));
    if (members.empty()) members.push_back("none");
    appendWrapped(out, "members:", members, width, 2);

    for (auto p = world.peds.rbegin(); p != world.peds.rend(); ++p) {
        const std::int32_t handle = p->first;
        const Ped& ped = p->second;
        out.emplace_back();
        out.push_back((handle == current ? "> ped " : "  ped ") + std::to_string(handle) + " " +
                      modelName(world, ped.model));

        std::string state =
            ped.group != 0 ? "    group " + std::to_string(ped.group) : "    no group";
        state += ped.invincible ? ", invincible" : ", vulnerable";
        const auto blip = std::find_if(world.blips.begin(), world.blips.end(),
                                       [&](const auto& b) { return b.second.entity == handle; });
        state += blip != world.blips.end() ? ", blip " + std::to_string(blip->first) : ", no blip";
        out.push_back(state);

        out.push_back("    look: " +
                      (ped.variation != 0 ? "variation " + std::to_string(ped.variation)
                                          : std::string("default")) +
                      (ped.props != 0 ? ", props " + std::to_string(ped.props) : ", no props"));

        std::vector<std::string> weapons;
        for (const Weapon& w : ped.weapons)
            weapons.push_back(weaponName(w.hash));
        if (weapons.empty()) weapons.push_back("none");
        appendWrapped(out, "    weapons:", weapons, width, 6);
    }

    for (std::string& line : out)
        if (static_cast<int>(line.size()) > width)
            line.resize(static_cast<std::size_t>(std::max(width, 0)));
    return out;
}

}  // namespace emu

/*
 * Fills the world with idle models keyed by the hash of their names, and answers the lookups for
 * models, group members and where an entity stands.
 */
#include "game/world.h"

#include <iterator>

namespace emu {

namespace {
constexpr const char* modelNames[] = {
#include "game/model_names.inc"
};
static_assert(std::size(modelNames) == 685);
}  // namespace

std::uint32_t hashKey(std::string_view text) {
    std::uint32_t h = 0;
    for (const char c : text) {
        h += static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

std::span<const char* const> knownModelNames() {
    return modelNames;
}

World::World() {
    for (const char* name : modelNames)
        models[hashKey(name)].name = name;
    groups[playerGroup] = PedGroup{};
}

std::vector<std::int32_t> World::groupMembers(std::int32_t group) const {
    // Group 0 means no group, so asking for it gives an empty list, not the ungrouped peds.
    std::vector<std::int32_t> out;
    for (const auto& [handle, ped] : peds)
        if (group != 0 && ped.group == group) out.push_back(handle);
    return out;
}

Model* World::model(std::string_view name) {
    Model* m = model(hashKey(name));
    // The hash ignores case but this comparison doesn't: a known name in another case finds the
    // entry and still gives null.
    return m != nullptr && m->name == name ? m : nullptr;
}

Model* World::model(std::uint32_t hash) {
    const auto at = models.find(hash);
    return at != models.end() ? &at->second : nullptr;
}

bool World::placement(std::int32_t entity, Vec3& position, float& heading) const {
    // The player's ped is held apart from peds, so it is tested first. When neither matches, the
    // outputs stay untouched.
    if (entity == player.ped) {
        position = player.position;
        heading = player.heading;
        return true;
    }
    const auto at = peds.find(entity);
    if (at == peds.end()) return false;
    position = at->second.position;
    heading = at->second.heading;
    return true;
}

}  // namespace emu

/*
 * Lists a group's peds in ascending handle order; group 0 gives an empty list.
 */
#include "world.h"

namespace emu {

std::vector<std::int32_t> World::groupMembers(std::int32_t group) const {
    std::vector<std::int32_t> out;
    for (const auto& [handle, ped] : peds)
        if (group != 0 && ped.group == group) out.push_back(handle);
    return out;
}

}  // namespace emu

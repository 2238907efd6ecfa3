// The host game in miniature: the player, peds, groups and blips the natives act on.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace emu {

struct Ped {
    std::uint32_t model = 0;
    std::int32_t group = 0;  // 0: in no group
};

struct World {
    std::int32_t playerGroup = 1;  // the group every new player has
    std::map<std::int32_t, Ped> peds;
    std::int32_t nextHandle = 0x100;  // handles are never reused

    bool hasPed(std::int32_t handle) const { return peds.count(handle) != 0; }
    std::vector<std::int32_t> groupMembers(std::int32_t group) const;
};

}  // namespace emu

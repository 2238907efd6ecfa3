// The world panel of the interactive host: which ped the menus act on, the player's group and
// its formation, then every ped, newest first, with its model, handle, group, invincibility,
// blip, look and weapons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/world.h"

namespace emu {

// The panel's lines: at most `height`, and none longer than `width`, wrapped between words so no
// number or name is cut. `current` is the ped the menus act on, marked with '>'; 0 for none. The
// peds that don't fit are counted on the last line, "+N more peds"; a list cut short, members
// or weapons, ends in "+N more".
std::vector<std::string> worldPanel(const World& world, std::int32_t current, int width,
                                    int height);

// What the panel calls a weapon: its name in the game, or its hash in hex when the game has none.
std::string weaponName(std::uint32_t hash);

}  // namespace emu

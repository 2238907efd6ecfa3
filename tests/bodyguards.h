// A world the view of the world and the panel that lays it out are tried on.
#pragma once

#include "game/world.h"

// Two bodyguards in the player's group, in formation 2: the older, 256, a marine as spawned; the
// newer, 258, a cow, armed (a pistol, a weapon the game has no name for, a knife), invincible,
// in its third look and on the map as blip 259.
inline emu::World twoBodyguards() {
    emu::World world;
    world.groups[1].formation = 2;
    emu::Ped& older = world.peds[256];
    older.model = emu::hashKey("s_m_y_marine_01");
    older.group = 1;
    emu::Ped& newer = world.peds[258];
    newer.model = emu::hashKey("a_c_cow");
    newer.group = 1;
    newer.invincible = true;
    newer.variation = 3;
    newer.weapons = {{0x1B06D571, 250, true}, {0x12345678, 1, false}, {0x99B507EA, 1, false}};
    world.blips[259] = emu::MapBlip{258, 1};
    return world;
}

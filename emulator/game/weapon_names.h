// The weapons the host game knows by name.
#pragma once

#include <cstdint>

namespace emu {

// The game's name of the weapon of `hash`, such as "PISTOL"; null when it has none.
const char* weaponNameOf(std::uint32_t hash);

}  // namespace emu

// The weapons the host game knows by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace emu {

// The game's name of the weapon of `hash`, such as "PISTOL"; null when it has none.
const char* weaponNameOf(std::uint32_t hash);
// The hash of the weapon the game names `name`, such as "PISTOL"; none for a name it doesn't know.
std::optional<std::uint32_t> weaponNamed(std::string_view name);

}  // namespace emu

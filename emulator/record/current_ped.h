// The ped the menus act on, followed from the outside as a player sees it: the newest ped
// created, until it is deleted. Every front end that marks it reads the native calls through
// this one rule.
#pragma once

#include <cstdint>

#include "host/events.h"

namespace emu {

// The ped the menus act on once `call` has been made, when it was `current` before; 0 for none.
std::int32_t currentPedAfter(std::int32_t current, const NativeCall& call);

}  // namespace emu

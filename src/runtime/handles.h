// The host game's handles and hashes, as natives take and give them.
#pragma once

#include <cstdint>

using Ped = std::int32_t;
using Group = std::int32_t;
using Blip = std::int32_t;
using Hash = std::uint32_t;

// The world as JSON: one document, keys in a fixed order, each entry of a list on a line of its
// own; maps are walked in handle or hash order, so the same world gives the same bytes.
#pragma once

#include <string>

#include "game/world.h"

namespace emu {

std::string worldJson(const World& world);
// A position as a JSON array: [x,y,z].
void appendVec3(std::string& out, const Vec3& v);

}  // namespace emu

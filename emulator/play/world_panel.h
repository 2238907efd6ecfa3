// The world panel of the interactive host: the view of the world laid out in terminal cells,
// which ped the menus act on, the player's group, then every ped, newest first.
#pragma once

#include <string>
#include <vector>

#include "record/world_view.h"

namespace emu {

// The panel's lines: at most `height`, and none longer than `width`, broken only at the view's
// breaking spaces, so no number or name is cut. The ped the menus act on is marked before its
// title. The peds that don't fit are counted on the last line, "+N more peds", though the newest
// is always shown; a list cut short, members or weapons, ends in "+N more".
std::vector<std::string> worldPanel(const WorldView& view, int width, int height);

}  // namespace emu

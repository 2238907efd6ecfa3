// The Windows host has no front ends: it runs scenarios, and draws no pictures and no terminal.
#include "picture.h"
#include "terminal_play.h"

namespace emu {

std::string pictureOf(const Screen& /*screen*/) {
    return {};
}

int playInTerminal(const Plugin& /*plugin*/, std::ostream& err) {
    err << "retinue-host: play: this host has no terminal front end; the Linux host has\n";
    return 2;
}

}  // namespace emu

// retinue-host: each command a front end, which knows nothing of the others.
#include <iostream>
#include <string>
#include <vector>

#include "cli/run.h"
#if RETINUE_PLUGIN_LINKED
#include "host/linked_plugin.h"
#endif
#if RETINUE_TERMINAL_PLAY
#include "play/terminal_play.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
#if RETINUE_PLUGIN_LINKED
    const emu::Plugin plugin = emu::linkedPlugin();
#else
    const emu::Plugin plugin{};  // loaded from the file given with --plugin
#endif
    if (!args.empty() && args[0] == "play") {
#if RETINUE_TERMINAL_PLAY
        return emu::playCommand({args.begin() + 1, args.end()}, plugin, std::cerr);
#else
        std::cerr
            << "retinue-host: play: this host has no terminal front end; the Linux host has\n";
        return 2;
#endif
    }
    return emu::runCommand(args, plugin, std::cout, std::cerr);
}

#include <iostream>

#include "cli.h"
#if RETINUE_PLUGIN_LINKED
#include "linked_plugin.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
#if RETINUE_PLUGIN_LINKED
    const emu::Plugin plugin = emu::linkedPlugin();
#else
    const emu::Plugin plugin{};  // loaded from the file given with --plugin
#endif
    return emu::runCommand(args, plugin, std::cout, std::cerr);
}

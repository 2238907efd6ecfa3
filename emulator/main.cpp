#include <iostream>

#include "cli.h"
#include "linked_plugin.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return emu::runCommand(args, emu::linkedPlugin(), std::cout, std::cerr);
}

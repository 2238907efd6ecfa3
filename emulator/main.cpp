// retinue-host: each command a front end, which knows nothing of the others; here they are put
// together into one command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/diff.h"
#include "cli/output_file.h"
#include "cli/run.h"
#if RETINUE_PLUGIN_LINKED
#include "host/linked_plugin.h"
#endif
#if RETINUE_TERMINAL_PLAY
#include "play/terminal_play.h"
#endif

namespace {

// play reads its own arguments: it takes none.
int play([[maybe_unused]] const emu::Plugin& plugin, [[maybe_unused]] const emu::Given& given,
         std::ostream& err) {
#if RETINUE_TERMINAL_PLAY
    return emu::playCommand(given.arguments, plugin, err);
#else
    err << "retinue-host: play: this host has no terminal front end; the Linux host has\n";
    return 2;
#endif
}

int hostMain(int argc, char** argv) {
#if RETINUE_PLUGIN_LINKED
    const emu::Plugin plugin = emu::linkedPlugin();
#else
    const emu::Plugin plugin{};  // loaded from the file given with --plugin
#endif
    const emu::Program program{
        .name = "retinue-host",
        .about =
            "The emulated script host: it runs the retinue plug-in on a virtual clock and "
            "keyboard,\nanswers every native from a small world model, and records what "
            "happens.",
        .version = "retinue-host " RETINUE_VERSION,
        .commands =
            {
                emu::declareRun(plugin),
                emu::declareDiff(),
                {.name = "play",
                 .help = "plays the plug-in in this terminal, in real time; F10 quits",
                 .readsItsArguments = true,
                 .run = [&plugin](const emu::Given& given, std::ostream&,
                                  std::ostream& err) { return play(plugin, given, err); }},
            },
    };
    return emu::runProgram(program, {argv + 1, argv + argc}, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    // before anything is opened, so that no output can take the place of a closed one
    if (!emu::keepStandardStreamsOpen()) return 1;
    emu::handleConsoleEvents();
    try {
        return hostMain(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "retinue-host: " << e.what() << '\n';
        return 1;
    }
}

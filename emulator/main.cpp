// retinue-host: each command a front end, which knows nothing of the others; here they are put
// together into one command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_file.h"
#include "cli/run.h"
#if RETINUE_PLUGIN_LINKED
#include "host/linked_plugin.h"
#endif
#if RETINUE_TERMINAL_PLAY
#include "play/terminal_play.h"
#endif

namespace {

int hostMain(int argc, char** argv) {
#if RETINUE_PLUGIN_LINKED
    const emu::Plugin plugin = emu::linkedPlugin();
#else
    const emu::Plugin plugin{};  // loaded from the file given with --plugin
#endif
    CLI::App app(
        "The emulated script host: it runs the retinue plug-in on a virtual clock and "
        "keyboard,\nanswers every native from a small world model, and records what "
        "happens.",
        "retinue-host");
    app.formatter(std::make_shared<emu::HelpFormatter>());
    app.set_help_flag("-h,--help", "prints this help");
    app.set_version_flag("--version", "retinue-host " RETINUE_VERSION, "prints the version");

    emu::RunCommand run(app, plugin);
    CLI::App* play =
        app.add_subcommand("play", "plays the plug-in in this terminal, in real time; F10 quits");
    play->allow_extras();  // play reads its own arguments
    app.add_subcommand("help", "prints this help")->allow_extras();

    const int status = emu::parseCommandLine(app, {argv + 1, argv + argc}, std::cout, std::cerr);
    if (status >= 0) return status;
    if (run.chosen()) return run.run(std::cout, std::cerr);
#if RETINUE_TERMINAL_PLAY
    return emu::playCommand(play->remaining(), plugin, std::cerr);
#else
    std::cerr << "retinue-host: play: this host has no terminal front end; the Linux host has\n";
    return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // before anything is opened, so that no output can take the place of a closed one
    if (!emu::keepStandardStreamsOpen()) return 1;
    try {
        return hostMain(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "retinue-host: " << e.what() << '\n';
        return 1;
    }
}

// retinue-host run: a scenario played on the emulated host, and what it leaves: the trace, the
// world, pictures of frames, the screens it showed.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/plugin.h"

namespace CLI {
class App;
}

namespace emu {

// The run command, as one command of a program's command line.
class RunCommand {
  public:
    // Adds "run" and its options to `app`. `linked` is the plug-in linked into this host, if any.
    RunCommand(CLI::App& app, const Plugin& linked);
    ~RunCommand();
    RunCommand(const RunCommand&) = delete;
    RunCommand& operator=(const RunCommand&) = delete;

    // Whether the command line that was parsed chose this command.
    bool chosen() const;
    // Runs the command as parsed. Exit status: 0 done; 1 the plug-in misbehaved (its faults follow
    // on `err`) or an output could not be written (one line naming it and the reason); 2 bad
    // input or a plug-in file that cannot be loaded (one line on `err`).
    int run(std::ostream& out, std::ostream& err);

  private:
    int execute(std::ostream& out, std::ostream& err);

    struct Args;
    std::unique_ptr<Args> args_;
    CLI::App* command_;
    Plugin linked_;
};

// retinue-host run on its own, for tests and tools; `args` start with "run".
int runCommand(const std::vector<std::string>& args, const Plugin& plugin, std::ostream& out,
               std::ostream& err);

}  // namespace emu

// The retinue-host command line, which each front end joins with a command of its own: the
// help every command prints, and how a parse is finished and a bad one told.
#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace emu {

// Help read from the app itself: the usage, then one line for each command and for each option,
// what it does and its default. The program's help lists every command's options.
class HelpFormatter final : public CLI::Formatter {
  public:
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;
};

// Adds an option that may be given once; a second time is an error, not silently the last one.
CLI::Option* addOnce(CLI::App& app, const std::string& name, std::string& value,
                     const std::string& what, const std::string& valueName,
                     const std::string& byDefault = "");

// Parses `args` (those after the program's name) into `app`. Returns -1 when the chosen command
// is to run; otherwise the exit status, once the help or the version is printed on `out` (0), or
// the one line of a bad usage on `err` (2). A command named "help" prints the help.
int parseCommandLine(CLI::App& app, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);

}  // namespace emu

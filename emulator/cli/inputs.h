// What a run reads: the scenario, from its file or from standard input, and the files that none
// of its outputs may replace.
#pragma once

#include <filesystem>
#include <string>

#include "record/scenario.h"

namespace emu {

// The scenario at `path`, "-" for standard input. A UsageError names it, with the line and why.
Scenario readScenario(const std::string& path);

// How a file read is named in what the program says: its path, or "standard input" for "-".
std::string inputName(const std::string& path);

// The file the scenario at `path` was read from, to keep outputs off it; empty when there is
// none to name, as for standard input that isn't a regular file.
std::filesystem::path scenarioFile(const std::string& path);

// The file of the program running, which on Linux holds the plug-in too.
std::filesystem::path runningProgram();

}  // namespace emu

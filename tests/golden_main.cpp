// retinue-golden SCENARIO GOLDEN [--frame-ms N]
//
// Plays SCENARIO as `retinue-host run SCENARIO --trace FILE [--frame-ms N]` does and holds its
// trace, as it is written, to GOLDEN (a trace file, JSON Lines compressed with xz), with the
// comparison of `retinue-host diff GOLDEN FILE`. Exit status 0 when the two are the same byte for
// byte; 1 when they part (the first line at which they do is shown, with its frame and the lines
// around it) or the plug-in faulted; 2 for bad arguments or files.
#include <charconv>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "cli/trace_input.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "record/scenario.h"
#include "record/trace.h"
#include "record/trace_comparison.h"

namespace {

constexpr const char* usage = "usage: retinue-golden SCENARIO GOLDEN [--frame-ms N]";

struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string readFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw BadInput(path + ": cannot be read");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int compare(int argc, char** argv) {
    if (argc != 3 && argc != 5) throw BadInput(usage);
    const std::string scenarioPath = argv[1], goldenPath = argv[2];
    emu::Options options;
    if (argc == 5) {
        const std::string_view flag = argv[3], value = argv[4];
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), options.frameMs);
        if (flag != "--frame-ms" || error != std::errc() || end != value.data() + value.size() ||
            options.frameMs == 0)
            throw BadInput(usage);
    }

    emu::Scenario scenario;
    try {
        scenario = emu::parseScenario(readFile(scenarioPath));
    } catch (const emu::ScenarioError& e) {
        throw BadInput(scenarioPath + ":" + std::to_string(e.line) + ": " + e.what());
    }
    if (scenario.startTick) options.startTick = *scenario.startTick;
    if (!std::ifstream(goldenPath))
        throw BadInput(goldenPath + ": no golden trace for " + scenarioPath +
                       "; scripts/goldens.sh writes it");

    emu::TraceInput goldenFile(goldenPath);
    emu::TraceComparison comparison(goldenFile);
    emu::TraceWriter trace(comparison);
    emu::Host host(options, emu::linkedPlugin(), &trace);
    emu::schedule(scenario, host);
    // once the traces part and the lines after it are in hand, the rest of the run is of no use
    while (host.elapsed() < scenario.endMs && !comparison.settled())
        host.runFrame();
    trace.flush();

    const std::string what = scenarioPath + " at " + std::to_string(options.frameMs) + " ms frames";
    if (!comparison.finish()) {
        std::cerr << what << ":\n"
                  << comparison.report("the golden", "the run")
                  << "if the change is meant, scripts/goldens.sh writes " << goldenPath
                  << " anew\n";
        return 1;
    }
    for (const std::string& fault : host.faults())
        std::cerr << what << ": fault: " << fault << '\n';
    if (!host.faults().empty()) return 1;
    std::cout << what << ": the same trace as " << goldenPath << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return compare(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "retinue-golden: " << e.what() << '\n';
        return 2;
    }
}

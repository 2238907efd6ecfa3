// retinue-golden SCENARIO GOLDEN [--frame-ms N]
//
// Plays SCENARIO as `retinue-host run SCENARIO --story FILE [--frame-ms N]` does and holds its
// story to GOLDEN, line by line. The story's last line is the trace's count of events and its
// SHA-256, so the run is held to its trace byte for byte too. Exit status 0 when the two are the
// same; 1 when they part (the first line at which they do is shown, with the lines around it) or
// the plug-in faulted; 2 for bad arguments or files.
#include <algorithm>
#include <charconv>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/linked_plugin.h"
#include "record/scenario.h"
#include "record/story.h"
#include "record/trace.h"

namespace {

constexpr const char* usage = "usage: retinue-golden SCENARIO GOLDEN [--frame-ms N]";
constexpr std::size_t context = 3;  // lines shown before a difference, and after it on each side

struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw BadInput(path + ": cannot be read");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return out;
}

// The story as `retinue-host run SCENARIO --story FILE` writes it; faults are added to `faults`.
std::string story(const emu::Scenario& scenario, emu::Options options,
                  std::vector<std::string>& faults) {
    if (scenario.startTick) options.startTick = *scenario.startTick;
    emu::TraceDigest digest;
    emu::TraceWriter trace(digest);
    emu::StringOutput told;
    emu::Host host(options, emu::linkedPlugin(), &trace);
    emu::schedule(scenario, host);
    emu::Story story(host, told);
    host.attach(story);
    while (host.elapsed() < scenario.endMs) {
        const std::uint64_t start = host.elapsed();
        host.runFrame();
        story.shown(start);
    }
    trace.flush();
    story.finish(digest);
    faults = host.faults();
    return told.text;
}

// Whether the two stories are the same but for their last lines, the traces'.
bool storyAlike(std::string_view golden, std::string_view run) {
    const std::vector<std::string_view> a = linesOf(golden), b = linesOf(run);
    return a.size() == b.size() && !a.empty() && std::equal(a.begin(), a.end() - 1, b.begin());
}

// Where the run's story parts from the golden's, and the lines around it.
std::string difference(std::string_view golden, std::string_view run) {
    const std::vector<std::string_view> a = linesOf(golden), b = linesOf(run);
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    std::string out;
    const auto show = [&](std::size_t line, std::string_view text) {
        out += "  " + std::to_string(line + 1) + "  ";
        out += text;
        out += '\n';
    };
    if (storyAlike(golden, run)) {
        out += "the story is the same, but not the trace behind it:\n";
        show(at, a[at]);
        out += "in the golden, and in the run:\n";
        show(at, b[at]);
        return out;
    }
    out += "the story parts from the golden at line " + std::to_string(at + 1) + "\n";
    if (at > 0) out += "before it, in both:\n";
    for (std::size_t i = at - std::min(at, context); i < at; ++i)
        show(i, a[i]);
    const auto side = [&](std::string_view name, const std::vector<std::string_view>& lines) {
        out.append(name).append(at < lines.size() ? " has:\n" : " ends there\n");
        for (std::size_t i = at; i < lines.size() && i <= at + context; ++i)
            show(i, lines[i]);
    };
    side("the golden", a);
    side("the run", b);
    return out;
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
    if (!std::ifstream(goldenPath))
        throw BadInput(goldenPath + ": no golden story for " + scenarioPath +
                       "; scripts/goldens.sh writes it");
    const std::string golden = readFile(goldenPath);

    std::vector<std::string> faults;
    const std::string told = story(scenario, options, faults);
    const std::string what = scenarioPath + " at " + std::to_string(options.frameMs) + " ms frames";
    for (const std::string& fault : faults)
        std::cerr << what << ": fault: " << fault << '\n';
    if (told != golden) {
        std::cerr << what << ":\n" << difference(golden, told);
        if (storyAlike(golden, told)) {
            std::string name = goldenPath.substr(goldenPath.find_last_of('/') + 1);
            name = name.substr(0, name.rfind(".story"));
            std::cerr << "to find the first event at which the two traces part: "
                      << "scripts/goldens.sh --traces " << name << " writes this golden's trace "
                      << "as the last commit and as this tree play it, and holds them to each "
                      << "other with retinue-host diff\n";
        }
        std::cerr << "if the change is meant, scripts/goldens.sh writes " << goldenPath
                  << " anew, and git diff shows it\n";
        return 1;
    }
    if (!faults.empty()) return 1;
    std::cout << what << ": the same story and trace as " << goldenPath << '\n';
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

/*
 * Turns the words of a command line into an exit status, either by playing in the terminal or by
 * running a scenario on the emulated host. For a run, the words are parsed first, then the
 * scenario and the requested picture times are checked, and only then is the host built and
 * stepped frame by frame to the scenario's end. Trace, world and pictures are held in memory until
 * all exist, then written together. Input that can't be used is thrown as UsageError from any
 * depth and becomes a message and status 2 in runCommand.
 */
#include "cli.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "picture.h"
#include "plugin_file.h"
#include "scenario.h"
#include "terminal_play.h"

namespace emu {

namespace {

// Also serves as the error message itself when the command is absent or unknown, or when no
// scenario is named.
constexpr const char* usage =
    "usage: retinue-host play | retinue-host run SCENARIO [--plugin FILE] [--trace FILE] "
    "[--world FILE] [--png FILE@MS]... [--events frame,native,key,tick,wait] [--start-tick N] "
    "[--frame-ms N] [--screen WxH] [--show] [--line-count N] [--char-height X] [--create-ped N] "
    "[--add-blip N] [--flaky-model-checks]";

// Kept apart from other runtime errors so that runCommand turns only these into status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole text must be consumed: "12ab" stops at the "a" and is refused, as are an empty text
// and a number T can't hold. from_chars skips no blanks and takes no leading "+", and for an
// unsigned T no "-" either.
template <typename T>
T number(const std::string& option, std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError(option + ": '" + std::string(text) + "' is not a valid number");
    return value;
}

std::uint32_t eventMask(const std::string& list) {
    static constexpr std::pair<const char*, EventKind> kinds[] = {
        {"frame", EventKind::frame}, {"native", EventKind::native}, {"key", EventKind::key},
        {"tick", EventKind::tick},   {"wait", EventKind::wait},
    };
    std::uint32_t mask = eventBit(EventKind::fault);  // faults are always kept
    // A view into `list`, which outlives the loop, so cutting off the front copies nothing.
    std::string_view rest = list;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a comma, `comma` is npos and substr takes all that is left. "frame,tick" gives
        // "frame", then "tick"; an empty list or a trailing comma gives an empty name, which
        // matches no kind and is refused.
        const std::string_view name = rest.substr(0, comma);
        bool known = false;
        for (const auto& [kindName, kind] : kinds) {
            if (name == kindName) {
                mask |= eventBit(kind);
                known = true;
            }
        }
        if (!known) throw UsageError("--events: unknown event kind '" + std::string(name) + "'");
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return mask;
}

// --png FILE@MS: the frame shown at virtual time MS, drawn to FILE.
struct PictureArg {
    std::string path;
    std::uint32_t ms = 0;
};

PictureArg pictureArg(const std::string& text) {
    const std::size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == text.size())
        throw UsageError("--png: expected FILE@MS, got '" + text + "'");
    return {text.substr(0, at),
            number<std::uint32_t>("--png", std::string_view(text).substr(at + 1))};
}

// What the words asked for, before the scenario is read. An empty string means that the option
// wasn't given.
struct RunArgs {
    std::string scenario;
    std::string plugin;
    std::string trace;
    std::string world;
    std::vector<PictureArg> pictures;
    bool show = false;
    // Tells a start tick given by hand from the default in `options`, even when the two are equal.
    bool startTickGiven = false;
    Options options;
};

RunArgs parseRunArgs(const std::vector<std::string>& args) {
    RunArgs run;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves `i` onto it, so the loop's own step then passes over it.
        // The word is taken even if it starts with "-". `a` is bound to the option's element, not
        // to the index, so it still names the option in later errors.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + ": missing value");
            return args[++i];
        };
        if (a == "--plugin") {
            run.plugin = value();
        } else if (a == "--trace") {
            run.trace = value();
        } else if (a == "--world") {
            run.world = value();
        } else if (a == "--events") {
            run.options.events = eventMask(value());
        } else if (a == "--start-tick") {
            run.options.startTick = number<std::uint32_t>(a, value());
            run.startTickGiven = true;
        } else if (a == "--frame-ms") {
            run.options.frameMs = number<std::uint32_t>(a, value());
            if (run.options.frameMs == 0)
                throw UsageError("--frame-ms: a frame lasts at least 1 ms");
        } else if (a == "--screen") {
            const std::string& size = value();
            // The search starts at index 1, so the width has at least one character and "x720" is
            // refused as malformed. In "1280x720" the "x" is at 4: the width is the first 4
            // characters, the height all from 5 on.
            const std::size_t x = size.find('x', 1);
            if (x == std::string::npos)
                throw UsageError("--screen: expected WxH, got '" + size + "'");
            run.options.screenWidth = number<std::int32_t>(a, std::string_view(size).substr(0, x));
            run.options.screenHeight =
                number<std::int32_t>(a, std::string_view(size).substr(x + 1));
        } else if (a == "--line-count") {
            run.options.lineCount = number<std::int32_t>(a, value());
        } else if (a == "--char-height") {
            run.options.characterHeight = number<float>(a, value());
        } else if (a == "--create-ped") {
            run.options.createdPed = number<std::int32_t>(a, value());
        } else if (a == "--add-blip") {
            run.options.addedBlip = number<std::int32_t>(a, value());
        } else if (a == "--flaky-model-checks") {
            run.options.flakyModelChecks = true;
        } else if (a == "--png") {
            run.pictures.push_back(pictureArg(value()));
        } else if (a == "--show") {
            // This must come after the known options, since it refuses whatever else starts with a
            // dash. The `empty` test guards the look at the first character.
            run.show = true;
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError("unknown option '" + a + "'");
        } else if (run.scenario.empty()) {
            run.scenario = a;
        } else {
            throw UsageError("unexpected argument '" + a + "'");
        }
    }
    if (run.scenario.empty()) throw UsageError(usage);
    return run;
}

// Each file is written beside its target first and renamed over it only once all of them are
// written, so a failed run leaves no partial or half-updated output. std::filesystem::rename
// replaces an existing target on Windows too, where std::rename fails. Returns the path that
// failed, or null.
const std::string* writeFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    std::error_code error;
    auto removeAll = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            std::filesystem::remove(files[i].first + ".partial", error);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& [path, content] = files[i];
        std::ofstream file(path + ".partial", std::ios::binary | std::ios::trunc);
        // The flush makes a failure of buffered output show here; left to the destructor, it would
        // go unnoticed.
        if (!file || !file.write(content.data(), static_cast<std::streamsize>(content.size())) ||
            !file.flush()) {
            // Windows doesn't delete a file that is still open, so it is closed before the
            // removal. The count is i + 1 to include the file that just failed.
            file.close();
            removeAll(i + 1);
            return &path;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The error_code form reports a failure by value, so the remaining partial files can be
        // removed before returning.
        std::filesystem::rename(files[i].first + ".partial", files[i].first, error);
        if (error) {
            removeAll(files.size());
            return &files[i].first;
        }
    }
    return nullptr;
}

int run(const std::vector<std::string>& args, const Plugin& linked, std::ostream& out,
        std::ostream& err) {
    const RunArgs runArgs = parseRunArgs(args);
    Plugin plugin = linked;
    if (!runArgs.plugin.empty()) plugin.file = runArgs.plugin;
    if (plugin.file.empty() && plugin.entry == nullptr)
        throw UsageError("no plug-in is linked into this host: give --plugin FILE");

    std::ifstream file(runArgs.scenario, std::ios::binary);
    if (!file) throw UsageError(runArgs.scenario + ": cannot be read");
    std::stringstream text;
    text << file.rdbuf();
    Scenario scenario;
    try {
        scenario = parseScenario(text.str());
    } catch (const ScenarioError& e) {
        throw UsageError(runArgs.scenario + ":" + std::to_string(e.line) + ": " + e.what());
    }

    // The frame loop stops at the scenario's end, so a later time would never fall within a frame
    // and its picture would stay unfilled.
    for (const PictureArg& p : runArgs.pictures)
        if (p.ms >= scenario.endMs)
            throw UsageError("--png: " + std::to_string(p.ms) + " ms is not before the end of " +
                             runArgs.scenario + " at " + std::to_string(scenario.endMs) + " ms");

    Options options = runArgs.options;
    // An explicit --start-tick wins over the scenario's, which wins over the default in Options.
    if (scenario.startTick && !runArgs.startTickGiven) options.startTick = *scenario.startTick;
    // Held by pointer so that the host outlives the try block, which covers loading alone.
    std::unique_ptr<Host> loaded;
    try {
        loaded = std::make_unique<Host>(options, plugin);
    } catch (const LoadError& e) {
        throw UsageError(plugin.file + ": cannot be loaded: " + e.what());
    }
    Host& host = *loaded;
    schedule(scenario, host);
    // Runs parallel to runArgs.pictures: index i is the same request in both.
    std::vector<Screen> pictures(runArgs.pictures.size());
    std::string shown;
    bool first = true;
    while (host.elapsed() < scenario.endMs) {
        // Read before runFrame, while they still describe the frame about to run; `start` and the
        // elapsed time afterwards then bound it. For a frame from 32 to 48 ms, requests at 32 and
        // 47 take this screen and one at 48 takes the next.
        const std::uint64_t frame = host.frame();
        const std::uint32_t tick = host.tick();
        const std::uint32_t start = host.elapsed();
        host.runFrame();
        // a frame is shown from its start until the next one starts
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (runArgs.pictures[i].ms >= start && runArgs.pictures[i].ms < host.elapsed())
                pictures[i] = host.screen();
        if (!runArgs.show) continue;
        std::string now = host.screen().describe();
        if (now.empty()) now = "  (nothing drawn)\n";
        // Only a change is printed, so a run of identical frames appears once, under the number
        // and tick of its first.
        if (first || now != shown) {
            out << "frame " << frame << " tick " << tick << '\n' << now << '\n';
            shown = std::move(now);
            first = false;
        }
    }

    // every output is made before any is written, and all are written or none
    std::vector<std::pair<std::string, std::string>> outputs;
    if (!runArgs.trace.empty()) outputs.emplace_back(runArgs.trace, host.traceJson());
    if (!runArgs.world.empty()) outputs.emplace_back(runArgs.world, host.worldJson());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        std::string png = pictureOf(pictures[i]);
        // An empty result means that the picture couldn't be made. Returning here comes before
        // writeFiles, so no output is touched.
        if (png.empty()) {
            err << "retinue-host: " << runArgs.pictures[i].path << ": cannot be drawn by this "
                << "host at that screen size\n";
            return 2;
        }
        outputs.emplace_back(runArgs.pictures[i].path, std::move(png));
    }
    // The pointer refers to a path inside `outputs`, which is still alive here.
    if (const std::string* failed = writeFiles(outputs)) {
        err << "retinue-host: " << *failed << ": cannot be written\n";
        return 2;
    }
    // Faults are told after the files are written, so a run that faulted still leaves its trace to
    // look at; it ends with status 1, against 2 for bad input or failed output.
    for (const std::string& fault : host.faults())
        err << "retinue-host: fault: " << fault << '\n';
    return host.faults().empty() ? 0 : 1;
}

}  // namespace

int runCommand(const std::vector<std::string>& args, const Plugin& plugin, std::ostream& out,
               std::ostream& err) {
    try {
        if (!args.empty() && args[0] == "play") {
            if (args.size() > 1) throw UsageError("play: unexpected argument '" + args[1] + "'");
            return playInTerminal(plugin, err);
        }
        if (args.empty() || args[0] != "run") throw UsageError(usage);
        return run(args, plugin, out, err);
    } catch (const UsageError& e) {
        err << "retinue-host: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace emu

#include "cli/run.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/float_text.h"
#include "game/menu_screen.h"
#include "host/host.h"
#include "picture/picture.h"
#include "record/scenario.h"
#include "record/trace.h"
#include "record/world_json.h"

namespace emu {

namespace {

constexpr const char* usage =
    "usage: retinue-host play | retinue-host run SCENARIO [--plugin FILE] [--trace FILE] "
    "[--world FILE] [--png FILE@MS]... [--events frame,native,key,tick,wait] [--start-tick N] "
    "[--frame-ms N] [--screen WxH] [--show] [--line-count N] [--char-height X] [--create-ped N] "
    "[--add-blip N] [--flaky-model-checks]";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <typename T>
T number(const std::string& option, std::string_view text) {
    T value{};
    const auto [end, error] = [&] {
        if constexpr (std::is_same_v<T, float>)
            return floatFromChars(text.data(), text.data() + text.size(), value);
        else
            return std::from_chars(text.data(), text.data() + text.size(), value);
    }();
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError(option + ": '" + std::string(text) + "' is not a valid number");
    return value;
}

std::uint32_t eventMask(const std::string& list) {
    std::uint32_t mask = eventBit(EventKind::fault);  // faults are always kept
    std::string_view rest = list;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        bool known = false;
        for (std::size_t k = 0; k < std::size(eventKindNames); ++k) {
            if (name == eventKindNames[k] && static_cast<EventKind>(k) != EventKind::fault) {
                mask |= eventBit(static_cast<EventKind>(k));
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
    std::uint64_t ms = 0;
};

PictureArg pictureArg(const std::string& text) {
    const std::size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == text.size())
        throw UsageError("--png: expected FILE@MS, got '" + text + "'");
    return {text.substr(0, at),
            number<std::uint64_t>("--png", std::string_view(text).substr(at + 1))};
}

struct RunArgs {
    std::string scenario;
    std::string plugin;
    std::string trace;
    std::string world;
    std::vector<PictureArg> pictures;
    bool show = false;
    bool startTickGiven = false;
    Options options;
};

RunArgs parseRunArgs(const std::vector<std::string>& args) {
    RunArgs run;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            const std::size_t x = size.find('x', 1);
            if (x == std::string::npos)
                throw UsageError("--screen: expected WxH, got '" + size + "'");
            run.options.screenWidth = number<std::int32_t>(a, std::string_view(size).substr(0, x));
            run.options.screenHeight =
                number<std::int32_t>(a, std::string_view(size).substr(x + 1));
        } else if (a == "--line-count") {
            run.options.answers.lineCount = number<std::int32_t>(a, value());
        } else if (a == "--char-height") {
            run.options.answers.characterHeight = number<float>(a, value());
        } else if (a == "--create-ped") {
            run.options.answers.createdPed = number<std::int32_t>(a, value());
        } else if (a == "--add-blip") {
            run.options.answers.addedBlip = number<std::int32_t>(a, value());
        } else if (a == "--flaky-model-checks") {
            run.options.answers.flakyModelChecks = true;
        } else if (a == "--png") {
            run.pictures.push_back(pictureArg(value()));
        } else if (a == "--show") {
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

// An output written beside its target first and renamed over it only once every output is
// complete, so a failed run leaves no partial or half-updated output. std::filesystem::rename
// replaces an existing target on Windows too, where std::rename fails.
class StagedFile final : public ByteOutput {
  public:
    explicit StagedFile(std::string path)
        : path_(std::move(path)), file_(std::fopen(staged().c_str(), "wb")) {
        if (file_ != nullptr) std::setvbuf(file_, nullptr, _IONBF, 0);  // writes come in big pieces
    }
    ~StagedFile() { discard(); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const std::string& path() const { return path_; }
    void write(const char* data, std::size_t size) override {
        if (file_ != nullptr && std::fwrite(data, 1, size, file_) != size) failed_ = true;
    }
    // Closes the staged file; false when it could not be made or written in full.
    bool close() {
        if (file_ == nullptr) return false;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        closed_ = true;
        return closed && !failed_;
    }
    // Renames a closed staged file over the target.
    bool commit() {
        std::error_code error;
        std::filesystem::rename(staged(), path_, error);
        if (!error) committed_ = true;
        return !error;
    }
    void discard() {
        if (file_ != nullptr) std::fclose(file_);
        file_ = nullptr;
        if (!committed_) {
            std::error_code error;
            std::filesystem::remove(staged(), error);
        }
    }

  private:
    std::string staged() const { return path_ + ".partial"; }

    std::string path_;
    std::FILE* file_;
    bool failed_ = false;
    bool closed_ = false;
    bool committed_ = false;
};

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

    for (const PictureArg& p : runArgs.pictures)
        if (p.ms >= scenario.endMs)
            throw UsageError("--png: " + std::to_string(p.ms) + " ms is not before the end of " +
                             runArgs.scenario + " at " + std::to_string(scenario.endMs) + " ms");

    Options options = runArgs.options;
    if (scenario.startTick && !runArgs.startTickGiven) options.startTick = *scenario.startTick;

    // the trace streams into its file as the run goes; nothing of it is kept
    std::vector<std::unique_ptr<StagedFile>> outputs;
    std::unique_ptr<TraceWriter> trace;
    if (!runArgs.trace.empty()) {
        outputs.push_back(std::make_unique<StagedFile>(runArgs.trace));
        trace = std::make_unique<TraceWriter>(*outputs.back());
    }
    std::unique_ptr<Host> loaded;
    try {
        loaded = std::make_unique<Host>(options, plugin, trace.get());
    } catch (const LoadError& e) {
        throw UsageError(plugin.file + ": cannot be loaded: " + e.what());
    }
    Host& host = *loaded;
    schedule(scenario, host);
    std::vector<Screen> pictures(runArgs.pictures.size());
    std::string shown;
    bool first = true;
    while (host.elapsed() < scenario.endMs) {
        const std::uint64_t frame = host.frame();
        const std::uint32_t tick = host.tick();
        const std::uint64_t start = host.elapsed();
        host.runFrame();
        // a frame is shown from its start until the next one starts
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (runArgs.pictures[i].ms >= start && runArgs.pictures[i].ms < host.elapsed())
                pictures[i] = host.screen();
        if (!runArgs.show) continue;
        std::string now = describeMenu(host.screen());
        if (now.empty()) now = "  (nothing drawn)\n";
        if (first || now != shown) {
            out << "frame " << frame << " tick " << tick << '\n' << now << '\n';
            shown = std::move(now);
            first = false;
        }
    }
    if (trace) trace->flush();

    // every output is made before any takes its place, and all do or none
    auto written = [](StagedFile& output, const std::string& content) {
        output.write(content.data(), content.size());
    };
    if (!runArgs.world.empty()) {
        outputs.push_back(std::make_unique<StagedFile>(runArgs.world));
        written(*outputs.back(), worldJson(host.world()));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string png = pictureOf(pictures[i]);
        if (png.empty()) {
            err << "retinue-host: " << runArgs.pictures[i].path << ": cannot be drawn by this "
                << "host at that screen size\n";
            return 2;
        }
        outputs.push_back(std::make_unique<StagedFile>(runArgs.pictures[i].path));
        written(*outputs.back(), png);
    }
    for (const auto& output : outputs) {
        if (!output->close()) {
            err << "retinue-host: " << output->path() << ": cannot be written\n";
            return 2;
        }
    }
    for (const auto& output : outputs) {
        if (!output->commit()) {
            err << "retinue-host: " << output->path() << ": cannot be written\n";
            return 2;
        }
    }
    for (const std::string& fault : host.faults())
        err << "retinue-host: fault: " << fault << '\n';
    return host.faults().empty() ? 0 : 1;
}

}  // namespace

int runCommand(const std::vector<std::string>& args, const Plugin& plugin, std::ostream& out,
               std::ostream& err) {
    try {
        if (args.empty() || args[0] != "run") throw UsageError(usage);
        return run(args, plugin, out, err);
    } catch (const UsageError& e) {
        err << "retinue-host: " << e.what() << '\n';
        return 2;
    }
}

}  // namespace emu

#include "cli/run.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/float_text.h"
#include "base/quote.h"
#include "cli/command_line.h"
#include "cli/output_file.h"
#include "game/menu_screen.h"
#include "host/host.h"
#include "picture/animation.h"
#include "picture/picture.h"
#include "record/scenario.h"
#include "record/trace.h"
#include "record/world_json.h"

namespace fs = std::filesystem;

namespace emu {

namespace {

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
        throw UsageError(option + ": " + quotedWord(text) + " is not a valid number");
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
        if (!known) throw UsageError("--events: unknown event kind " + quotedWord(name));
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return mask;
}

// --png FILE@MS: the frame shown at virtual time MS, drawn to FILE.
struct PictureArg {
    std::string text;  // as given
    std::string path;
    std::uint64_t ms = 0;
};

PictureArg pictureArg(const std::string& text) {
    const std::size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == text.size())
        throw UsageError("--png: expected FILE@MS, got " + quotedWord(text));
    if (text.compare(0, at, "-") == 0)
        throw UsageError("--png " + printable(text) + ": a picture goes to a file, not to -");
    return {text, text.substr(0, at),
            number<std::uint64_t>("--png", std::string_view(text).substr(at + 1))};
}

// --anim FILE@FROM-TO/N: the frames shown from FROM to TO ms, every Nth, drawn to FILE.
struct AnimationArg {
    std::string text;  // as given
    std::string path;
    std::uint64_t from = 0, to = 0;
    std::uint64_t every = 1;
};

AnimationArg animationArg(const std::string& text) {
    const std::size_t at = text.rfind('@');
    const std::string_view times =
        at == std::string::npos ? std::string_view() : std::string_view(text).substr(at + 1);
    const std::size_t slash = times.find('/');
    const std::string_view span = times.substr(0, slash);
    const std::size_t split = span.find('-');
    if (at == std::string::npos || at == 0 || split == std::string_view::npos)
        throw UsageError("--anim: expected FILE@FROM-TO or FILE@FROM-TO/N, got " +
                         quotedWord(text));
    if (text.compare(0, at, "-") == 0)
        throw UsageError("--anim " + printable(text) + ": an animation goes to a file, not to -");
    AnimationArg arg{text, text.substr(0, at),
                     number<std::uint64_t>("--anim", span.substr(0, split)),
                     number<std::uint64_t>("--anim", span.substr(split + 1))};
    if (slash != std::string_view::npos)
        arg.every = number<std::uint64_t>("--anim", times.substr(slash + 1));
    if (arg.from >= arg.to)
        throw UsageError("--anim " + printable(text) + ": FROM must be before TO");
    if (arg.every == 0)
        throw UsageError("--anim " + printable(text) + ": /N takes every Nth frame, from 1");
    return arg;
}

// The frames an animation takes as the run shows them: one that shows the same as the frame
// taken before it only lengthens that one.
class AnimationTake {
  public:
    explicit AnimationTake(const AnimationArg& arg) : arg_(arg) {}

    // The frame `frame`, shown from `start` until `end`, showed `screen`.
    void shown(std::uint64_t frame, std::uint64_t start, std::uint64_t end, const Screen& screen) {
        if (start >= arg_.to || end <= arg_.from) return;
        if (!started_) first_ = frame, started_ = true;
        if ((frame - first_) % arg_.every != 0) return;
        const std::uint64_t from = std::max(start, arg_.from);
        if (!frames_.empty()) {
            if (screen.draws == frames_.back().screen.draws) return;
            frames_.back().ms = from - from_;
        }
        frames_.push_back({screen, 0});
        from_ = from;
    }

    // The frames taken, each with its time; the last is shown until TO.
    std::vector<AnimationFrame> frames() {
        if (!frames_.empty()) frames_.back().ms = arg_.to - from_;
        return std::move(frames_);
    }

  private:
    const AnimationArg& arg_;
    std::vector<AnimationFrame> frames_;
    std::uint64_t first_ = 0;  // the frame shown at FROM, from which every Nth is taken
    bool started_ = false;
    std::uint64_t from_ = 0;  // when the last frame taken began to show
};

std::string reasonOf(int error) {
    return error == 0 ? "the write failed" : std::generic_category().message(error);
}

Scenario readScenario(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(path, error))
        throw UsageError(printable(path) + ": is a directory, not a scenario file");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError(printable(path) + ": cannot be read: " + reasonOf(errno));
    std::stringstream text;
    text << file.rdbuf();
    if (file.bad()) throw UsageError(printable(path) + ": cannot be read: " + reasonOf(errno));
    try {
        return parseScenario(text.str());
    } catch (const ScenarioError& e) {
        throw UsageError(printable(path) + ":" + std::to_string(e.line) + ": " + e.what());
    }
}

// An output of the run and the option that asked for it: --trace, --world, --png a.png@300.
struct Output {
    std::string option;
    std::unique_ptr<OutputFile> file;
};

int failedOutput(std::ostream& err, const OutputFile& file) {
    err << "retinue-host: "
        << (file.kind() == OutputFile::Kind::standardOutput ? "standard output"
                                                            : printable(file.path()))
        << ": cannot be written: " << file.reason() << '\n';
    return 1;
}

}  // namespace

// The options as given, each read by the table below; numbers are read once the command runs.
struct RunCommand::Args {
    std::string scenario, plugin, trace, world, events, startTick, frameMs, screen, lineCount,
        characterHeight, createdPed, addedBlip;
    std::vector<std::string> pictures, animations;
    bool show = false, flakyModelChecks = false;
};

RunCommand::RunCommand(CLI::App& app, const Plugin& linked)
    : args_(std::make_unique<Args>()), linked_(linked) {
    command_ = app.add_subcommand("run", "plays a scenario file on the emulated host");
    Args& a = *args_;
    const Options defaults;
    CLI::App& run = *command_;
    run.add_option("SCENARIO", a.scenario,
                   "the scenario file: keys at virtual times in ms, world lines, and its end")
        ->required();
    const bool linkedIn = linked.entry != nullptr;
    addOnce(run, "--plugin", a.plugin,
            linkedIn ? "loads the plug-in from FILE instead"
                     : "loads the plug-in from FILE, retinue.asi; this host links none in",
            "FILE", linkedIn ? "the one linked into this host" : "");
    addOnce(run, "--trace", a.trace,
            "writes the trace to FILE as it runs, a JSON object an event; - is standard output",
            "FILE");
    addOnce(run, "--world", a.world,
            "writes the world at the end to FILE as JSON; - is "
            "standard output",
            "FILE");
    run.add_option("--png", a.pictures,
                   "draws the frame shown at MS ms to FILE as a PNG, on screens up to " +
                       std::to_string(largestPictureSide) + "x" +
                       std::to_string(largestPictureSide) + "; repeatable")
        ->type_name("FILE@MS")
        ->allow_extra_args(false);
    run.add_option("--anim", a.animations,
                   "draws the frames shown from FROM to TO ms to FILE as a looping GIF, each "
                   "for its virtual time; /N takes every Nth frame; repeatable")
        ->type_name("FILE@FROM-TO[/N]")
        ->allow_extra_args(false);
    run.add_flag("--show", a.show,
                 "prints each new screen of the menus, headed by its virtual time in ms")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    addOnce(run, "--events", a.events,
            "traces only the kinds in LIST, of frame,native,key,tick,wait; faults always", "LIST",
            "all");
    addOnce(run, "--start-tick", a.startTick, "the tick count when the host starts", "N",
            std::to_string(defaults.startTick) + ", or the scenario's start-tick");
    addOnce(run, "--frame-ms", a.frameMs, "the virtual length of a frame in ms", "N",
            std::to_string(defaults.frameMs));
    addOnce(run, "--screen", a.screen,
            "the resolution the game reports; the menus are laid out for 1280x720 and overlap "
            "at others",
            "WxH",
            std::to_string(defaults.screenWidth) + "x" + std::to_string(defaults.screenHeight));
    addOnce(run, "--line-count", a.lineCount, "the game answers N to every line count", "N",
            "the lines the text takes");
    addOnce(run, "--char-height", a.characterHeight,
            "the game answers X to every character height; nan and inf too", "X",
            "0.05 * scale * screen height");
    addOnce(run, "--create-ped", a.createdPed, "creating a ped answers handle N and makes nothing",
            "N", "a new ped");
    addOnce(run, "--add-blip", a.addedBlip, "adding a blip answers handle N and makes nothing", "N",
            "a new blip");
    run.add_flag("--flaky-model-checks", a.flakyModelChecks,
                 "the model checks say no at every third call")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

RunCommand::~RunCommand() = default;

bool RunCommand::chosen() const {
    return command_->parsed();
}

int RunCommand::run(std::ostream& out, std::ostream& err) {
    try {
        return execute(out, err);
    } catch (const UsageError& e) {
        err << "retinue-host: " << e.what() << '\n';
        return 2;
    }
}

int RunCommand::execute(std::ostream& out, std::ostream& err) {
    const Args& a = *args_;
    const auto given = [&](const char* option) { return command_->count(option) > 0; };

    Options options;
    if (given("--events")) options.events = eventMask(a.events);
    if (given("--start-tick"))
        options.startTick = number<std::uint32_t>("--start-tick", a.startTick);
    if (given("--frame-ms")) {
        options.frameMs = number<std::uint32_t>("--frame-ms", a.frameMs);
        if (options.frameMs == 0) throw UsageError("--frame-ms: a frame lasts at least 1 ms");
    }
    if (given("--screen")) {
        const std::size_t x = a.screen.find('x', 1);
        if (x == std::string::npos)
            throw UsageError("--screen: expected WxH, got " + quotedWord(a.screen));
        options.screenWidth =
            number<std::int32_t>("--screen", std::string_view(a.screen).substr(0, x));
        options.screenHeight =
            number<std::int32_t>("--screen", std::string_view(a.screen).substr(x + 1));
    }
    if (given("--line-count"))
        options.answers.lineCount = number<std::int32_t>("--line-count", a.lineCount);
    if (given("--char-height"))
        options.answers.characterHeight = number<float>("--char-height", a.characterHeight);
    if (given("--create-ped"))
        options.answers.createdPed = number<std::int32_t>("--create-ped", a.createdPed);
    if (given("--add-blip"))
        options.answers.addedBlip = number<std::int32_t>("--add-blip", a.addedBlip);
    options.answers.flakyModelChecks = a.flakyModelChecks;

    Plugin plugin = linked_;
    if (given("--plugin")) {
        if (a.plugin.empty()) throw UsageError("--plugin: the path is empty");
        plugin.file = a.plugin;
    }
    if (plugin.file.empty() && plugin.entry == nullptr)
        throw UsageError("no plug-in is linked into this host: give --plugin FILE");

    std::vector<PictureArg> pictures;
    pictures.reserve(a.pictures.size());
    for (const std::string& text : a.pictures)
        pictures.push_back(pictureArg(text));
    std::vector<AnimationArg> animations;
    animations.reserve(a.animations.size());
    for (const std::string& text : a.animations)
        animations.push_back(animationArg(text));
    const auto drawable = [](std::int32_t side) { return side >= 1 && side <= largestPictureSide; };
    const auto checkDrawn = [&](const char* option, bool asked) {
        if (!asked) return;
        if (!picturesDrawn())
            throw UsageError(std::string(option) +
                             ": this host draws no pictures; the Linux host draws them");
        if (!(drawable(options.screenWidth) && drawable(options.screenHeight)))
            throw UsageError(std::string(option) + ": pictures are drawn at screens of 1x1 to " +
                             std::to_string(largestPictureSide) + "x" +
                             std::to_string(largestPictureSide) + ", not " +
                             std::to_string(options.screenWidth) + "x" +
                             std::to_string(options.screenHeight));
    };
    checkDrawn("--png", !pictures.empty());
    checkDrawn("--anim", !animations.empty());

    const Scenario scenario = readScenario(a.scenario);
    for (const PictureArg& p : pictures)
        if (p.ms >= scenario.endMs)
            throw UsageError("--png: " + std::to_string(p.ms) + " ms is not before the end of " +
                             printable(a.scenario) + " at " + std::to_string(scenario.endMs) +
                             " ms");
    for (const AnimationArg& p : animations)
        if (p.to > scenario.endMs)
            throw UsageError("--anim: " + std::to_string(p.to) + " ms is past the end of " +
                             printable(a.scenario) + " at " + std::to_string(scenario.endMs) +
                             " ms");
    if (scenario.startTick && !given("--start-tick")) options.startTick = *scenario.startTick;

    // ---- the outputs: each checked against the others and the inputs before anything is made
    std::vector<Output> outputs;
    const auto output = [&](std::string option, const std::string& path) {
        if (path.empty()) throw UsageError(option + ": the path is empty");
        outputs.push_back({std::move(option), std::make_unique<OutputFile>(path)});
        return outputs.back().file.get();
    };
    OutputFile* traceFile = given("--trace") ? output("--trace", a.trace) : nullptr;
    OutputFile* worldFile = given("--world") ? output("--world", a.world) : nullptr;
    std::vector<OutputFile*> pictureFiles;
    pictureFiles.reserve(pictures.size());
    for (const PictureArg& p : pictures)
        pictureFiles.push_back(output("--png " + printable(p.text), p.path));
    std::vector<OutputFile*> animationFiles;
    animationFiles.reserve(animations.size());
    for (const AnimationArg& p : animations)
        animationFiles.push_back(output("--anim " + printable(p.text), p.path));

    for (std::size_t i = 0; i < outputs.size(); ++i) {
        OutputFile& file = *outputs[i].file;
        if (!file.resolve()) continue;  // told below, once the usage is known to be good
        const std::string& option = outputs[i].option;
        for (std::size_t j = 0; j < i; ++j)
            if (!outputs[j].file->failed() && file.sameTarget(*outputs[j].file))
                throw UsageError(option + ": the same file as " + outputs[j].option +
                                 "; give each output a file of its own");
        if (file.isFile(a.scenario))
            throw UsageError(option + ": " + printable(file.path()) +
                             " is the scenario being run; an output never replaces its input");
        if (!plugin.file.empty() && file.isFile(plugin.file))
            throw UsageError(option + ": " + printable(file.path()) +
                             " is the plug-in being run; an output never replaces its input");
        if (a.show && file.kind() == OutputFile::Kind::standardOutput)
            throw UsageError(option + ": --show prints on standard output, give the " +
                             option.substr(2) + " a file");
    }
    for (const Output& o : outputs)
        if (!o.file->open()) return failedOutput(err, *o.file);

    // ---- the run; the trace streams into its output as it goes, and nothing of it is kept
    std::unique_ptr<TraceWriter> trace;
    if (traceFile != nullptr) trace = std::make_unique<TraceWriter>(*traceFile);
    std::unique_ptr<Host> loaded;
    try {
        loaded = std::make_unique<Host>(options, plugin, trace.get());
    } catch (const LoadError& e) {
        throw UsageError(printable(plugin.file) + ": cannot be loaded: " + e.what());
    }
    Host& host = *loaded;
    schedule(scenario, host);
    std::vector<Screen> shownAt(pictures.size());
    std::vector<AnimationTake> takes(animations.begin(), animations.end());
    std::string shown;
    bool first = true;
    int showFailure = -1;  // errno of a failed write to standard output
    while (host.elapsed() < scenario.endMs) {
        const std::uint64_t frame = host.frame();
        const std::uint32_t tick = host.tick();
        const std::uint64_t start = host.elapsed();
        host.runFrame();
        // a frame is shown from its start until the next one starts
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i].ms >= start && pictures[i].ms < host.elapsed())
                shownAt[i] = host.screen();
        for (AnimationTake& take : takes)
            take.shown(frame, start, host.elapsed(), host.screen());
        if (traceFile != nullptr && traceFile->failed()) break;
        if (!a.show) continue;
        std::string now = describeMenu(host.screen());
        if (now.empty()) now = "  (nothing drawn)\n";
        if (first || now != shown) {
            errno = 0;
            out << "at " << start << " ms (frame " << frame << ", tick " << tick << ")\n"
                << now << '\n';
            if (!out) {
                showFailure = errno;
                break;
            }
            shown = std::move(now);
            first = false;
        }
    }
    if (trace) trace->flush();
    if (a.show && showFailure < 0) {
        errno = 0;
        out.flush();
        if (!out) showFailure = errno;
    }
    if (showFailure >= 0) {
        err << "retinue-host: standard output: cannot be written: " << reasonOf(showFailure)
            << '\n';
        return 1;
    }

    // ---- every output is made before any takes its place, and a failure leaves none
    if (worldFile != nullptr) {
        const std::string json = worldJson(host.world());
        worldFile->write(json.data(), json.size());
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string png = pictureOf(shownAt[i]);
        if (png.empty()) {
            err << "retinue-host: " << printable(pictures[i].path) << ": cannot be drawn at "
                << options.screenWidth << "x" << options.screenHeight << '\n';
            return 1;
        }
        pictureFiles[i]->write(png.data(), png.size());
    }
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const std::string gif = animationOf(takes[i].frames());
        if (gif.empty()) {
            err << "retinue-host: " << printable(animations[i].path) << ": cannot be drawn at "
                << options.screenWidth << "x" << options.screenHeight << '\n';
            return 1;
        }
        animationFiles[i]->write(gif.data(), gif.size());
    }
    for (const Output& o : outputs)
        if (!o.file->close()) return failedOutput(err, *o.file);
    for (const Output& o : outputs)
        if (!o.file->commit()) return failedOutput(err, *o.file);

    for (const std::string& fault : host.faults())
        err << "retinue-host: fault: " << fault << '\n';
    return host.faults().empty() ? 0 : 1;
}

int runCommand(const std::vector<std::string>& args, const Plugin& plugin, std::ostream& out,
               std::ostream& err) {
    CLI::App app("retinue-host run", "retinue-host");
    app.formatter(std::make_shared<HelpFormatter>());
    RunCommand run(app, plugin);
    const int status = parseCommandLine(app, args, out, err);
    if (status >= 0) return status;
    if (!run.chosen()) {
        err << "retinue-host: give the run command\n";
        return 2;
    }
    return run.run(out, err);
}

}  // namespace emu

#include "cli/run.h"

#include <cerrno>
#include <deque>
#include <memory>
#include <optional>

#include "base/quote.h"
#include "cli/compression.h"
#include "cli/inputs.h"
#include "cli/output_file.h"
#include "cli/run_request.h"
#include "cli/threaded_output.h"
#include "game/menu_screen.h"
#include "host/host.h"
#include "picture/animation.h"
#include "picture/picture.h"
#include "record/limits.h"
#include "record/scenario.h"
#include "record/story.h"
#include "record/trace.h"
#include "record/world_json.h"

namespace emu {

namespace {

// ---- what the frames show that the outputs want

// The frames an animation takes as the run shows them: one that shows the same as the frame
// taken before it only lengthens that one. Frames past what an animation may hold are refused as
// they are taken, before any is drawn.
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
        if (frames_.size() == limits::animationFrames.value) refuse(limits::animationFrames);
        pixels_ +=
            static_cast<std::uint64_t>(screen.width) * static_cast<std::uint64_t>(screen.height);
        if (pixels_ > limits::animationPixels.value) refuse(limits::animationPixels);
        frames_.push_back({screen, 0});
        from_ = from;
    }

    // The frames taken, each with its time; the last is shown until TO.
    std::vector<AnimationFrame> frames() {
        if (!frames_.empty()) frames_.back().ms = arg_.to - from_;
        return std::move(frames_);
    }

  private:
    [[noreturn]] void refuse(const Limit& limit) const {
        throw UsageError("--anim " + printable(arg_.text) + ": " + refusal(limit));
    }

    const AnimationArg& arg_;
    std::vector<AnimationFrame> frames_;
    std::uint64_t first_ = 0;  // the frame shown at FROM, from which every Nth is taken
    bool started_ = false;
    std::uint64_t from_ = 0;    // when the last frame taken began to show
    std::uint64_t pixels_ = 0;  // of the frames taken
};

// The screens each --png and --anim takes; a frame is shown from its start until the next one
// starts.
class Takes {
  public:
    explicit Takes(const RunRequest& request)
        : request_(request),
          pictures_(request.pictures.size()),
          animations_(request.animations.begin(), request.animations.end()) {}

    // The frame `frame`, shown from `start` until `end`, showed `screen`.
    void shown(std::uint64_t frame, std::uint64_t start, std::uint64_t end, const Screen& screen) {
        for (std::size_t i = 0; i < pictures_.size(); ++i)
            if (request_.pictures[i].ms >= start && request_.pictures[i].ms < end)
                pictures_[i] = screen;
        for (AnimationTake& take : animations_)
            take.shown(frame, start, end, screen);
    }

    std::string picture(std::size_t i) const { return pictureOf(pictures_[i]); }
    std::string animation(std::size_t i) { return animationOf(animations_[i].frames()); }

  private:
    const RunRequest& request_;
    std::vector<Screen> pictures_;
    std::vector<AnimationTake> animations_;
};

// --show: each new screen of the menus on standard output, headed by when it was shown.
class ScreenPrinter {
  public:
    ScreenPrinter(std::ostream& out, bool on) : out_(out), on_(on) {}

    // False once standard output has failed.
    bool shown(std::uint64_t ms, std::uint64_t frame, std::uint32_t tick, const Screen& screen) {
        if (!on_) return true;
        std::string now = describeMenu(screen);
        if (now.empty()) now = "  (nothing drawn)\n";
        if (last_ == now) return true;
        errno = 0;
        out_ << "at " << ms << " ms (frame " << frame << ", tick " << tick << ")\n" << now << '\n';
        if (!out_) return failed();
        last_ = std::move(now);
        return true;
    }

    // Flushes what was printed; false when standard output failed, now or before.
    bool finish() {
        if (!on_ || error_ >= 0) return error_ < 0;
        errno = 0;
        out_.flush();
        return out_ || failed();
    }

    int error() const { return error_; }  // errno of the failure

  private:
    bool failed() {
        error_ = errno;
        return false;
    }

    std::ostream& out_;
    bool on_;
    std::optional<std::string> last_;  // the screen printed last
    int error_ = -1;
};

// ---- the outputs

// The one line of an output that can't be written, for `reason`: the file's own by default.
bool cannotBeWritten(std::ostream& err, const OutputFile& file, const std::string& reason) {
    err << "retinue-host: "
        << (file.kind() == OutputFile::Kind::standardOutput ? "standard output"
                                                            : printable(file.path()))
        << ": cannot be written: " << reason << '\n';
    return false;
}
bool cannotBeWritten(std::ostream& err, const OutputFile& file) {
    return cannotBeWritten(err, file, file.reason());
}

// An output of the run and the option that asked for it (--trace, --world, --png a.png@300):
// its file, written through a compressor when its name asks for one, which works on a thread of
// its own where the host has threads.
struct Output {
    std::string option;
    std::unique_ptr<OutputFile> file;
    std::unique_ptr<Encoder> encoder;
    std::unique_ptr<ThreadedOutput> apart;  // the encoder, written on its own thread

    ByteOutput& bytes() {
        if (apart) return *apart;
        return encoder ? static_cast<ByteOutput&>(*encoder) : *file;
    }
    bool failed() const {
        return apart ? apart->failed() : file->failed() || (encoder && encoder->failed());
    }
};

// The run's outputs, in the order the options are listed.
class Outputs {
  public:
    explicit Outputs(const RunRequest& request) {
        if (request.trace) trace = add("--trace", *request.trace);
        if (request.world) world = add("--world", *request.world);
        if (request.story) story = add("--story", *request.story);
        for (const PictureArg& p : request.pictures)
            pictures.push_back(add("--png " + printable(p.text), p.path));
        for (const AnimationArg& a : request.animations)
            animations.push_back(add("--anim " + printable(a.text), a.path));
    }

    // Finds where each output lands, and refuses, before anything is made, two outputs to one
    // file, an output over an input of the run, and one to standard output that --show prints on.
    void check(const RunRequest& request) {
        const std::filesystem::path scenario = scenarioFile(request.scenario);
        for (std::size_t i = 0; i < all_.size(); ++i) {
            const Output& output = all_[i];
            if (!output.file->resolve()) continue;  // told when opened, once the usage is good
            for (std::size_t j = 0; j < i; ++j)
                if (!all_[j].file->failed() && output.file->sameTarget(*all_[j].file))
                    throw UsageError(output.option + ": the same file as " + all_[j].option +
                                     "; give each output a file of its own");
            checkNotAnInput(output, request, scenario);
            if (request.show && output.file->kind() == OutputFile::Kind::standardOutput)
                throw UsageError(output.option + ": --show prints on standard output, give the " +
                                 output.option.substr(2) + " a file");
        }
    }

    // Makes every output ready to be written; false, with the line of the first that can't be.
    bool open(std::ostream& err) {
        for (const Output& o : all_)
            if (!o.file->open()) return cannotBeWritten(err, *o.file);
        return true;
    }

    // Every output is complete before any takes its place: ends each compressed stream, closes
    // them all, then puts each in place. False, with its line, at the first that fails; the
    // others are then discarded.
    bool finish(std::ostream& err) {
        for (const Output& o : all_) {
            if (o.apart) o.apart->finish();
            if (o.encoder && !o.encoder->finish())
                return cannotBeWritten(err, *o.file, o.encoder->reason());
        }
        for (const Output& o : all_)
            if (!o.file->close()) return cannotBeWritten(err, *o.file);
        for (const Output& o : all_)
            if (!o.file->commit()) return cannotBeWritten(err, *o.file);
        return true;
    }

    Output* trace = nullptr;
    Output* world = nullptr;
    Output* story = nullptr;
    std::vector<Output*> pictures, animations;

  private:
    Output* add(std::string option, const std::string& path) {
        Output output{std::move(option), std::make_unique<OutputFile>(path), nullptr, nullptr};
        output.encoder = makeEncoder(compressionOfName(path), *output.file);
        if (output.encoder)
            output.apart = makeThreadedOutput(*output.encoder,
                                              [&encoder = *output.encoder, &file = *output.file] {
                                                  return encoder.failed() || file.failed();
                                              });
        all_.push_back(std::move(output));
        return &all_.back();
    }

    // The same file by device and inode, whatever the path says: a link, another spelling.
    static void checkNotAnInput(const Output& output, const RunRequest& request,
                                const std::filesystem::path& scenario) {
        const std::pair<std::filesystem::path, const char*> inputs[] = {
            {scenario, "scenario"},
            {request.plugin.file, "plug-in"},
            {runningProgram(), "program"}};
        for (const auto& [path, input] : inputs)
            if (!path.empty() && output.file->isFile(path))
                throw UsageError(output.option + ": " + printable(output.file->path()) +
                                 " is the " + input +
                                 " being run; an output never replaces its input");
    }

    std::deque<Output> all_;  // where each stays as others are added
};

// ---- the trace

// Bytes written to two outputs alike.
class BothOutputs final : public ByteOutput {
  public:
    BothOutputs(ByteOutput& a, ByteOutput& b) : a_(a), b_(b) {}
    void write(const char* data, std::size_t size) override {
        a_.write(data, size);
        b_.write(data, size);
    }

  private:
    ByteOutput &a_, &b_;
};

// The trace as it streams to its output, and heard only for the frames of its span. A frame's
// events are those that happen from its start to the next frame's, each carrying its number;
// frame 0's begin with the plug-in's load. `digest`, when given, hears the trace as it is,
// uncompressed, whether it goes to a file or not.
class TraceStream {
  public:
    TraceStream(const RunRequest& request, Output* output, ByteOutput* digest)
        : output_(output), span_(request.span) {
        ByteOutput* out = output != nullptr ? &output->bytes() : nullptr;
        if (out != nullptr && digest != nullptr)
            out = &both_.emplace(*out, *digest);
        else if (out == nullptr)
            out = digest;
        if (out == nullptr) return;
        writer_ = std::make_unique<TraceWriter>(*out);
        attached_ = inSpan(0);
    }

    // The sink that hears the plug-in load, when the span holds frame 0.
    EventSink* atLoad() const { return attached_ ? writer_.get() : nullptr; }

    // Before each frame, which starts at `host.elapsed()`: heard from the span's first frame on,
    // and untraced after its last, so the run before and after it goes at untraced speed.
    void frameStarts(Host& host) {
        if (writer_ == nullptr) return;
        const bool in = inSpan(host.elapsed());
        if (in && !attached_) host.attach(*writer_);
        if (!in && attached_) host.detach(*writer_);
        attached_ = in;
    }

    // Once the output or its compressor has failed, the run stops early.
    bool failed() const { return output_ != nullptr && output_->failed(); }

    // Hands on what is buffered.
    void finish() {
        if (writer_ != nullptr) writer_->flush();
    }

  private:
    bool inSpan(std::uint64_t ms) const { return !span_ || (ms >= span_->from && ms < span_->to); }

    Output* output_;
    std::optional<SpanArg> span_;
    std::optional<BothOutputs> both_;
    std::unique_ptr<TraceWriter> writer_;
    bool attached_ = false;
};

// --story: the run as a person follows it, from the world set up before the first frame, and the
// digest of its trace.
class StoryStream {
  public:
    explicit StoryStream(Output* output) : output_(output) {}

    // What hears the trace for the story's last line; null for no story.
    ByteOutput* digest() { return output_ != nullptr ? &digest_ : nullptr; }
    void begin(Host& host) {
        if (output_ == nullptr) return;
        story_ = std::make_unique<Story>(host, output_->bytes());
        host.attach(*story_);
    }
    void shown(std::uint64_t start) {
        if (story_) story_->shown(start);
    }
    bool failed() const { return output_ != nullptr && output_->failed(); }
    void finish() {
        if (story_) story_->finish(digest_);
    }

  private:
    Output* output_;
    TraceDigest digest_;
    std::unique_ptr<Story> story_;
};

// ---- the run's jobs, in turn

// --png and --anim times that the scenario never shows.
void checkTimes(const RunRequest& request, const Scenario& scenario) {
    const std::string end = " the end of " + inputName(request.scenario) + " at " +
                            std::to_string(scenario.endMs) + " ms";
    for (const PictureArg& p : request.pictures)
        if (p.ms >= scenario.endMs)
            throw UsageError("--png: " + std::to_string(p.ms) + " ms is not before" + end);
    for (const AnimationArg& a : request.animations)
        if (a.to > scenario.endMs)
            throw UsageError("--anim: " + std::to_string(a.to) + " ms is past" + end);
    if (request.span && request.span->to > scenario.endMs)
        throw UsageError("--span: " + std::to_string(request.span->to) + " ms is past" + end);
}

Options hostOptions(const RunRequest& request, const Scenario& scenario) {
    Options options = request.options;
    if (scenario.startTick && !request.startTickGiven) options.startTick = *scenario.startTick;
    return options;
}

std::unique_ptr<Host> load(const Options& options, const Plugin& plugin, EventSink* trace) {
    try {
        return std::make_unique<Host>(options, plugin, trace);
    } catch (const LoadError& e) {
        throw UsageError(printable(plugin.file) + ": cannot be loaded: " + e.what());
    }
}

// Runs the scenario's frames to its end, each shown to what takes it; stops early once the
// trace's or the story's output, or standard output, has failed.
void play(Host& host, std::uint64_t endMs, Takes& takes, ScreenPrinter& screens, TraceStream& trace,
          StoryStream& story) {
    while (host.elapsed() < endMs) {
        const std::uint64_t frame = host.frame();
        const std::uint32_t tick = host.tick();
        const std::uint64_t start = host.elapsed();
        trace.frameStarts(host);
        host.runFrame();
        takes.shown(frame, start, host.elapsed(), host.screen());
        story.shown(start);
        if (trace.failed() || story.failed()) return;
        if (!screens.shown(start, frame, tick, host.screen())) return;
    }
}

// Writes `drawn` to `output`; false, with its line, when the frames could not be drawn.
bool writeDrawn(Output& output, const std::string& path, const std::string& drawn,
                const Options& options, std::ostream& err) {
    if (drawn.empty()) {
        err << "retinue-host: " << printable(path) << ": cannot be drawn at " << options.screenWidth
            << "x" << options.screenHeight << '\n';
        return false;
    }
    output.bytes().write(drawn.data(), drawn.size());
    return true;
}

// The world, the pictures and the animations, once the run is over.
bool writeEnd(Outputs& outputs, Takes& takes, const RunRequest& request, const Host& host,
              const Options& options, std::ostream& err) {
    if (outputs.world != nullptr) {
        const std::string json = worldJson(host.world());
        outputs.world->bytes().write(json.data(), json.size());
    }
    for (std::size_t i = 0; i < outputs.pictures.size(); ++i)
        if (!writeDrawn(*outputs.pictures[i], request.pictures[i].path, takes.picture(i), options,
                        err))
            return false;
    for (std::size_t i = 0; i < outputs.animations.size(); ++i)
        if (!writeDrawn(*outputs.animations[i], request.animations[i].path, takes.animation(i),
                        options, err))
            return false;
    return true;
}

int faultsOf(const Host& host, std::ostream& err) {
    for (const std::string& fault : host.faults())
        err << "retinue-host: fault: " << fault << '\n';
    return host.faults().empty() ? 0 : 1;
}

int runScenario(const RunRequest& request, std::ostream& out, std::ostream& err) {
    checkRequest(request);
    const Scenario scenario = readScenario(request.scenario);
    checkTimes(request, scenario);
    Outputs outputs(request);
    outputs.check(request);
    if (!outputs.open(err)) return 1;

    // the trace streams into its output as the run goes, and nothing of it is kept
    StoryStream story(outputs.story);
    TraceStream trace(request, outputs.trace, story.digest());
    const Options options = hostOptions(request, scenario);
    const std::unique_ptr<Host> host = load(options, request.plugin, trace.atLoad());
    schedule(scenario, *host);
    story.begin(*host);
    Takes takes(request);
    ScreenPrinter screens(out, request.show);
    play(*host, scenario.endMs, takes, screens, trace, story);
    trace.finish();
    story.finish();
    if (!screens.finish()) return failedStandardOutput(err, screens.error());

    if (!writeEnd(outputs, takes, request, *host, options, err)) return 1;
    if (!outputs.finish(err)) return 1;
    return faultsOf(*host, err);
}

}  // namespace

Command declareRun(const Plugin& linked) {
    return command<RunRequest>({
        .name = "run",
        .help = "plays a scenario file on the emulated host",
        .options = runOptions(linked),
        .request = {.plugin = linked},
        .run = runScenario,
    });
}

int runCommand(const std::vector<std::string>& args, const Plugin& plugin, std::ostream& out,
               std::ostream& err) {
    const Program program{.name = "retinue-host", .commands = {declareRun(plugin)}};
    return runProgram(program, args, out, err);
}

}  // namespace emu

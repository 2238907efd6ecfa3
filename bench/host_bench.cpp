// retinue-host-bench: frames per second of the emulated host itself, with the 12-line weapons
// menu held open, untraced and traced into memory that is let go: plain, and compressed with zstd
// on the run's own thread or on a thread of its own. It stands beside the figures of retinue-host
// run, which bench/README.md gives as users run it. Then the same frames untraced, as the page
// runs them when it seeks, keeps a session's marks, finds a text or asks where a value of the
// world came from; and that ask across ten minutes of play, as the page's session answers it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/compression.h"
#include "cli/threaded_output.h"
#include "game/keys.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "record/find.h"
#include "record/frame_calls.h"
#include "record/last_change.h"
#include "record/marks.h"
#include "record/trace.h"
#include "web/web_session.h"

namespace {

// Takes the trace's bytes and keeps none.
class Discard final : public emu::ByteOutput {
  public:
    void write(const char* /*data*/, std::size_t size) override { bytes += size; }
    std::size_t bytes = 0;
};

enum class Traced { no, plain, zstd, zstdApart };

void openWeaponsMenu(emu::Host& host) {
    host.at(0).tap(emu::vkEnd);
    host.at(300).tap(emu::vkNumpad(2));  // WEAPONS
    host.at(700).tap(emu::vkNumpad(5));
    host.runUntil(1500);
}

void weaponsMenuOpen(benchmark::State& state, Traced traced) {
    Discard discard;
    std::unique_ptr<emu::Encoder> encoder;
    std::unique_ptr<emu::ThreadedOutput> apart;
    emu::ByteOutput* out = &discard;
    if (traced == Traced::zstd || traced == Traced::zstdApart) {
        encoder = emu::makeEncoder(emu::Compression::zstd, discard);
        out = encoder.get();
    }
    if (traced == Traced::zstdApart) {
        apart = emu::makeThreadedOutput(*encoder, [] { return false; });
        out = apart.get();
    }
    emu::TraceWriter writer(*out);
    emu::Host host(emu::Options{}, emu::linkedPlugin());
    if (traced != Traced::no) host.attach(writer);
    openWeaponsMenu(host);

    std::int64_t frames = 0;
    for (auto _ : state) {
        host.runFrame();
        ++frames;
    }
    writer.flush();
    if (apart) apart->finish();
    if (encoder) encoder->finish();
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["trace_bytes_per_frame"] =
        static_cast<double>(discard.bytes) / static_cast<double>(frames);
    if (!host.faults().empty()) state.SkipWithError(host.faults().front().c_str());
}

BENCHMARK_CAPTURE(weaponsMenuOpen, untraced, Traced::no)->UseRealTime();
BENCHMARK_CAPTURE(weaponsMenuOpen, traced, Traced::plain)->UseRealTime();
BENCHMARK_CAPTURE(weaponsMenuOpen, traced_zstd, Traced::zstd)->UseRealTime();
BENCHMARK_CAPTURE(weaponsMenuOpen, traced_zstd_apart, Traced::zstdApart)->UseRealTime();

// ---- untraced frames as the page runs them

// The ways the page runs a frame untraced: plainly, as a seek does; played for the first time,
// its marks kept; in a find, for a text that no frame holds, so that each frame is heard whole;
// in the walk that asks which call last wrote a ped's weapons; and, for scale, with its calls
// worded and listed, as the page lists the frame it shows.
struct Untraced {
    const char* name;
    const char* text;  // a find's
};
constexpr Untraced untraced[] = {
    {"plain", nullptr},           {"marked", nullptr},          {"find_native_name", "weapon_give"},
    {"find_key_name", "NUMPAD9"}, {"find_caption", "SNOWBALL"}, {"find_number", "0.987654"},
    {"last_change", nullptr},     {"listed", nullptr},
};

// The weapons menu held open, its frames run one of the ways.
class UntracedFrames {
  public:
    explicit UntracedFrames(const Untraced& way)
        : way_(way), host_(emu::Options{}, emu::linkedPlugin()), calls_(host_) {
        openWeaponsMenu(host_);
        if (way.text != nullptr)
            find_.emplace(way.text, static_cast<std::int64_t>(host_.frame()) - 1, 1, UINT64_MAX);
        if (way_.name == std::string_view("listed")) host_.attach(calls_);
        if (way_.name == std::string_view("last_change"))
            change_.emplace(emu::Subject{.group = false, .ped = 0x100}, "weapons", "",
                            emu::CallPlace{UINT64_MAX - 1, emu::CallPlace::wholeFrame}, UINT64_MAX);
    }

    void run() {
        if (find_) {
            find_->run(host_);
        } else if (change_) {
            change_->run(host_);
        } else if (way_.name == std::string_view("marked")) {
            marks_.run(host_);
        } else if (way_.name == std::string_view("listed")) {
            calls_.clear(host_.elapsed());
            host_.runFrame();
            bytes_ += calls_.json().size();
        } else {
            host_.runFrame();
        }
    }
    // What went wrong, if anything: a text found that no frame holds, or a fault.
    const char* failure() const {
        if (find_ && find_->found() >= 0) return "found a text no frame holds";
        return host_.faults().empty() ? nullptr : host_.faults().front().c_str();
    }

  private:
    const Untraced& way_;
    emu::Host host_;
    emu::Marks marks_{SIZE_MAX};
    std::optional<emu::Find> find_;
    std::optional<emu::LastChange> change_;
    emu::FrameCalls calls_;
    std::size_t bytes_ = 0;
};

void untracedFrame(benchmark::State& state, const Untraced& way) {
    UntracedFrames frames(way);
    for (auto _ : state)
        frames.run();
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (const char* failure = frames.failure()) state.SkipWithError(failure);
}

const bool registered = [] {
    for (const Untraced& way : untraced)
        benchmark::RegisterBenchmark((std::string("untraced/") + way.name).c_str(), untracedFrame,
                                     way)
            ->UseRealTime();
    return true;
}();

// ---- where a value came from, across ten minutes of play

// The ten minutes of bench/web_find.mjs, the weapons menu held open at 16 ms frames, but for a
// bodyguard spawned first, whose weapons are all taken away near the end.
constexpr std::string_view tenMinutes = R"(at 0 tap END
at 400 tap NUMPAD5
at 800 tap NUMPAD5
at 1600 tap NUMPAD0
at 2000 tap NUMPAD2
at 2400 tap NUMPAD5
at 599000 tap NUMPAD5
end 600000
)";
constexpr std::uint64_t lastFrame = 37'499;

// The page's session shown on the last frame of the ten minutes, as a link opens it.
std::unique_ptr<emu::WebSession> tenMinutesPlayed() {
    emu::Scenario scenario;
    std::string error;
    if (!emu::readScenario(tenMinutes, "ten.keys", scenario, error)) return nullptr;
    auto session = std::make_unique<emu::WebSession>(scenario, std::string(tenMinutes));
    session->openAt(lastFrame);
    session->traceBytes().clear();
    return session;
}

// Asked on the last frame, which call last wrote `field` of `subject`: the walk through the
// ten minutes, and then the frame of the write shown with its calls, as the page goes to it.
void lastChangeTenMinutes(benchmark::State& state, const char* subject, const char* field) {
    const auto session = tenMinutesPlayed();
    if (!session || session->shown() != static_cast<std::int64_t>(lastFrame))
        return state.SkipWithError("the ten minutes didn't play");
    for (auto _ : state) {
        session->beginLastChange(subject, field, "", {lastFrame, emu::CallPlace::wholeFrame});
        while (session->workLeft() > 0)
            session->work(UINT64_MAX);
    }
    const auto& changed = session->changed();
    state.counters["found_in_frame"] = changed ? static_cast<double>(changed->frame) : -1;
    if (!session->host().faults().empty())
        state.SkipWithError(session->host().faults().front().c_str());
}

// The weapons, taken away in one of the last frames; the props, written only as the ped was
// made, near the start; the group's formation, which no call wrote.
BENCHMARK_CAPTURE(lastChangeTenMinutes, weapons_written_late, "256", "weapons")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(lastChangeTenMinutes, props_written_as_made, "256", "props")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(lastChangeTenMinutes, formation_never_written, "group", "formation")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `retinue-host-bench --frames WAY N` only runs N frames of the weapons menu one of the ways
// above, for counting instructions.
int runFramesOnly(const std::string& name, long frames) {
    for (const Untraced& way : untraced) {
        if (name != way.name) continue;
        UntracedFrames run(way);
        for (long n = 0; n < frames; ++n)
            run.run();
        return run.failure() != nullptr ? 1 : 0;
    }
    std::fprintf(stderr, "retinue-host-bench: unknown way '%s'\n", name.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--frames")
        return runFramesOnly(argv[2], std::atol(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

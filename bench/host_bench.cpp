// retinue-host-bench: frames per second of the emulated host itself, with the 12-line weapons
// menu held open, untraced and traced into memory that is let go: plain, and compressed with zstd
// on the run's own thread or on a thread of its own. It stands beside the figures of retinue-host
// run, which bench/README.md gives as users run it.
#include <benchmark/benchmark.h>

#include <memory>

#include "cli/compression.h"
#include "cli/threaded_output.h"
#include "game/keys.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "record/trace.h"

namespace {

// Takes the trace's bytes and keeps none.
class Discard final : public emu::ByteOutput {
  public:
    void write(const char* /*data*/, std::size_t size) override { bytes += size; }
    std::size_t bytes = 0;
};

enum class Traced { no, plain, zstd, zstdApart };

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
    host.at(0).tap(emu::vkEnd);
    host.at(300).tap(emu::vkNumpad(2));  // WEAPONS
    host.at(700).tap(emu::vkNumpad(5));
    host.runUntil(1500);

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

}  // namespace

BENCHMARK_MAIN();

// retinue-host-bench: frames per second of the emulated host itself, with the 11-line weapons
// menu held open, the trace off and on.
#include <benchmark/benchmark.h>

#include "host.h"
#include "linked_plugin.h"
#include "runtime/platform.h"

namespace {

void weaponsMenuOpen(benchmark::State& state, std::uint32_t events) {
    emu::Options options;
    options.events = events;
    emu::Host host(options, emu::linkedPlugin());
    host.at(0).tap(VK_END);
    host.at(300).tap(VK_NUMPAD2);  // WEAPONS
    host.at(700).tap(VK_NUMPAD5);
    host.runUntil(1500);

    std::int64_t frames = 0;
    for (auto _ : state) {
        host.runFrame();
        // a long run streams its trace out; here it is simply let go
        if (++frames % 256 == 0) host.clearEvents();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    if (!host.faults().empty()) state.SkipWithError(host.faults().front().c_str());
}

BENCHMARK_CAPTURE(weaponsMenuOpen, trace_off, 0u)->UseRealTime();
BENCHMARK_CAPTURE(weaponsMenuOpen, trace_on, emu::allEvents)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// retinue-bench: what a frame of the plug-in costs on a host that does no work, against the
// floor of the same frame, the host calls alone replayed from an array.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "alloc_counter.h"
#include "game/keys.h"
#include "lean_host.h"

namespace {

struct FrameKind {
    const char* name;
    std::function<void()> enter;  // brings a fresh plug-in to frames of this kind
};

// In the key-frame case every frame reads the keys and moves the active line: 160 ms frames
// outlast the 150 ms that follow a move.
const FrameKind frameKinds[] = {
    {"idle", [] { lean::runFrames(20); }},
    {"main_menu", [] { lean::openMenu({}); }},
    {"weapons_menu", [] { lean::openMenu({1}); }},
    {"spawn_grid", [] { lean::openMenu({0}); }},
    {"key_read_and_move",
     [] {
         lean::openMenu({});
         lean::setFrameMs(160);
         lean::setKey(emu::vkNumpad(2), true);
         lean::runFrames(3);
     }},
};

double secondsPerFrame(int frames) {
    const auto start = std::chrono::steady_clock::now();
    lean::runFrames(frames);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / frames;
}

void enter(const FrameKind& kind) {
    lean::setFrameMs(16);
    lean::loadPlugin();
    kind.enter();
}

void frame(benchmark::State& state, const FrameKind& kind) {
    // the floor: the host calls of one frame of this kind, replayed as a script of their own
    enter(kind);
    lean::setRecording(true);
    lean::runFrame();
    lean::setRecording(false);
    const std::vector<lean::HostCall>& calls = lean::lastFrame();
    lean::loadReplay(calls);
    lean::runFrames(1000);
    const double floor = secondsPerFrame(20000);

    // allocations over frames of their own, outside the benchmark's loop and its bookkeeping
    enter(kind);
    lean::runFrames(100);
    constexpr int countedFrames = 10000;
    const std::size_t allocationsBefore = lean::allocationCount();
    lean::runFrames(countedFrames);
    const std::size_t allocations = lean::allocationCount() - allocationsBefore;

    enter(kind);
    lean::runFrames(100);
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        lean::runFrame();
        ++frames;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double plugin = took.count() / static_cast<double>(frames);

    state.counters["floor_ratio"] = plugin / floor;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / countedFrames;
    state.counters["host_calls"] = static_cast<double>(calls.size());
    state.counters["floor_ns"] = floor * 1e9;
}

const bool registered = [] {
    for (const FrameKind& kind : frameKinds)
        benchmark::RegisterBenchmark((std::string("frame/") + kind.name).c_str(), frame, kind);
    return true;
}();

// `retinue-bench --frames KIND N [floor]` only runs N frames of KIND, or of its floor, for
// counting instructions.
int runFramesOnly(const std::string& name, int frames, bool floor) {
    for (const FrameKind& kind : frameKinds) {
        if (name != kind.name) continue;
        enter(kind);
        if (floor) {
            lean::setRecording(true);
            lean::runFrame();
            lean::setRecording(false);
            const std::vector<lean::HostCall>& calls = lean::lastFrame();
            lean::loadReplay(calls);
        }
        lean::runFrames(frames);
        return 0;
    }
    std::fprintf(stderr, "retinue-bench: unknown frame kind '%s'\n", name.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--frames")
        return runFramesOnly(argv[2], std::atoi(argv[3]),
                             argc == 5 && std::string(argv[4]) == "floor");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

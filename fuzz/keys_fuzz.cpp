// Fuzzes the plug-in with raw key-event streams: two bytes an event (which key, down or up,
// and how long until the next), then checks the frame invariants after every frame.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/keys.h"
#include "host/linked_plugin.h"
#include "invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    emu::Options options;
    options.startTick = 0xFFFFF000u;  // the wrap falls inside every run
    options.events = FrameInvariants::events;
    FrameInvariants invariants;
    emu::Host host(options, emu::linkedPlugin(), &invariants);
    std::uint32_t t = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        host.keyAt(t, emu::pluginKeys[data[i] & 7], (data[i] & 8) != 0);
        t += data[i + 1] * 8u;
    }
    while (host.elapsed() < t + 1000) {
        host.runFrame();
        const std::string broken = invariants.check(host);
        if (!broken.empty()) {
            std::fprintf(stderr, "frame %llu: %s\n",
                         static_cast<unsigned long long>(host.frame() - 1), broken.c_str());
            std::abort();
        }
    }
    return 0;
}

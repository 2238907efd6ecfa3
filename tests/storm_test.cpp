// Key storms: seeded random mashing of every key the system knows, some held for long, some
// together, with the clock stalling now and then. After every frame the invariants hold.
#include "base/random.h"
#include "game/keys.h"
#include "invariants.h"
#include "play.h"

namespace {

struct StormCase {
    std::string name;
    std::uint32_t seed;
};

class KeyStorm : public Play, public ::testing::WithParamInterface<StormCase> {};

TEST_P(KeyStorm, InvariantsHoldAfterEveryFrame) {
    constexpr std::uint32_t minutes = 3;
    emu::Random random{GetParam().seed};
    options.startTick = random.next();  // anywhere, the wrap included
    options.events = emu::allEvents;
    emu::Host& h = host();

    // the storm: presses of 20 ms to 4 s, overlapping, until the end
    for (std::uint32_t t = 0; t < minutes * 60'000;) {
        const std::int32_t vk = emu::pluginKeys[random.below(std::size(emu::pluginKeys))];
        const std::uint32_t hold =
            random.below(8) == 0 ? 500 + random.below(3500) : 20 + random.below(300);
        h.at(t).tap(vk, hold);
        t += random.below(4) == 0 ? random.below(2000) : random.below(250);
    }

    FrameInvariants invariants;
    while (h.elapsed() < minutes * 60'000) {
        if (random.below(500) == 0) h.stall(random.below(3000));  // the game hitches
        h.runFrame();
        const std::string broken = invariants.check(h, trace());
        ASSERT_EQ(broken, "") << "seed " << GetParam().seed << ", frame " << h.frame() - 1;
        trace().clear();
    }
}

std::vector<StormCase> seeds() {
    std::vector<StormCase> out;
    for (std::uint32_t seed = 1; seed <= 12; ++seed)
        out.push_back({"Seed" + std::to_string(seed * 2654435761u), seed * 2654435761u});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyStorm, ::testing::ValuesIn(seeds()), CaseName());

}  // namespace

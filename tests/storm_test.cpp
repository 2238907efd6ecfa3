// Key storms, swarmed: each seed draws the host's own options as well as the keys (the frame
// length, the screen, the clock's start, stalls of the game, hostile answers), then mashes every
// key the plug-in reads, some held for long, some together. After every frame the invariants
// hold, each timing rule to the millisecond. A failing seed prints everything it drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/random.h"
#include "game/keys.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "invariants.h"
#include "play.h"

namespace {

constexpr std::uint64_t stormFrames = 10000;

// What one seed drew.
struct Swarm {
    struct Stall {
        std::uint64_t beforeFrame;
        std::uint32_t ms;
    };
    struct Press {
        std::uint64_t at;
        std::int32_t vk;
        std::uint32_t hold;
    };

    std::uint32_t seed;
    emu::Options options;
    std::vector<std::int32_t> keys;  // the keys it presses, each as often as it is drawn
    std::uint32_t paceMs = 0;        // a new press at most this long after the last, mostly
    std::vector<Stall> stalls;       // in frame order
    std::vector<Press> presses;

    std::string describe() const;
};

template <typename T>
T pick(emu::Random& random, std::initializer_list<T> values) {
    return values.begin()[random.below(static_cast<std::uint32_t>(values.size()))];
}

Swarm draw(std::uint32_t seed) {
    emu::Random random{seed};
    Swarm s{seed, {}, {}, 0, {}, {}};
    emu::Options& o = s.options;
    o.events = FrameInvariants::events;

    // 1 ms frames see every period to the millisecond, one seed in three; the rest are the
    // game's usual 16 ms or anything up to 50 ms
    o.frameMs = random.oneIn(3) ? 1 : random.oneIn(3) ? 16 : 1 + random.below(50);
    switch (random.below(4)) {
        case 0:
            o.startTick = random.below(3000);  // the machine just started: the guard at load
            break;
        case 1:
            o.startTick = 0u - random.below(600'000);  // the wrap within the storm
            break;
        default:
            o.startTick = random.next();
    }
    if (random.oneIn(6)) {
        o.screenWidth = pick<std::int32_t>(random, {0, -720, 1, 3840});
        o.screenHeight = pick<std::int32_t>(random, {0, -720, 1, 2160});
    }
    if (random.oneIn(4)) o.answers.lineCount = pick<std::int32_t>(random, {0, -3, 2, INT32_MAX});
    if (random.oneIn(4))
        o.answers.characterHeight = pick<float>(random, {NAN, -INFINITY, 0.0f, 1e30f});
    if (random.oneIn(4)) o.answers.createdPed = pick<std::int32_t>(random, {0, -1, 0x100});
    if (random.oneIn(4)) o.answers.addedBlip = pick<std::int32_t>(random, {0, -1});
    o.answers.flakyModelChecks = random.oneIn(4);

    // the game hitches: never, now and then, or often; briefly or for seconds
    const std::uint32_t stallOneIn = pick<std::uint32_t>(random, {0, 500, 50});
    const std::uint32_t stallMaxMs = pick<std::uint32_t>(random, {20, 300, 3000});
    for (std::uint64_t f = 0; f < stormFrames && stallOneIn != 0; ++f)
        if (random.oneIn(stallOneIn)) s.stalls.push_back({f, 1 + random.below(stallMaxMs)});

    // how often each key is pressed, 0 to 4 times in a draw, End, which opens the menus, at
    // least once: a seed that leaves out the back keys stays deep in the menus
    for (const std::int32_t vk : emu::pluginKeys) {
        const std::uint32_t weight = pick<std::uint32_t>(random, {0, 1, 1, 2, 4});
        for (std::uint32_t n = vk == emu::vkEnd ? std::max(1u, weight) : weight; n > 0; --n)
            s.keys.push_back(vk);
    }
    const std::vector<std::int32_t>& keys = s.keys;

    // presses of 20 ms to 4 s, overlapping, until the end, at a pace of the seed's own: a short
    // storm of short frames has as many as a long one, and the periods meet every kind of key
    s.paceMs = pick<std::uint32_t>(random, {100, 250, 500}) * std::max(1u, o.frameMs / 16);
    const std::uint64_t lengthMs = stormFrames * o.frameMs;
    for (std::uint64_t t = 0; t < lengthMs;) {
        const std::int32_t vk = keys[random.below(static_cast<std::uint32_t>(keys.size()))];
        const std::uint32_t hold =
            random.oneIn(8) ? 500 + random.below(3500) : 20 + random.below(300);
        s.presses.push_back({t, vk, hold});
        t += random.oneIn(16) ? random.below(8 * s.paceMs) : random.below(s.paceMs);
    }
    return s;
}

// Everything the seed drew, the keys as scenario lines.
std::string Swarm::describe() const {
    std::ostringstream out;
    const emu::HostileAnswers& a = options.answers;
    out << "seed " << seed << " drew " << stormFrames << " frames of " << options.frameMs
        << " ms, start tick " << options.startTick << ", screen " << options.screenWidth << "x"
        << options.screenHeight << "\n";
    if (a.lineCount) out << "line count answers " << *a.lineCount << "\n";
    if (a.characterHeight) out << "character height answers " << *a.characterHeight << "\n";
    if (a.createdPed) out << "create-ped answers " << *a.createdPed << "\n";
    if (a.addedBlip) out << "add-blip answers " << *a.addedBlip << "\n";
    if (a.flakyModelChecks) out << "every third model check says no\n";
    out << "keys";
    for (const std::int32_t vk : keys)
        out << " " << emu::keyName(vk);
    out << ", a press at most " << paceMs << " ms after the last, mostly\n";
    for (const Stall& s : stalls)
        out << "the game stalls " << s.ms << " ms before frame " << s.beforeFrame << "\n";
    out << "start-tick " << options.startTick << "\n";
    for (const Press& p : presses)
        out << "at " << p.at << " tap " << emu::keyName(p.vk) << " " << p.hold << "\n";
    return out.str();
}

struct StormCase {
    std::string name;
    std::uint32_t seed;
};

class KeyStorm : public ::testing::TestWithParam<StormCase> {};

TEST_P(KeyStorm, InvariantsHoldAfterEveryFrame) {
    const Swarm swarm = draw(GetParam().seed);
    FrameInvariants invariants;
    emu::Host host(swarm.options, emu::linkedPlugin(), &invariants);
    for (const Swarm::Press& p : swarm.presses)
        host.at(p.at).tap(p.vk, p.hold);

    auto stall = swarm.stalls.begin();
    while (host.frame() < stormFrames) {
        for (; stall != swarm.stalls.end() && stall->beforeFrame == host.frame(); ++stall)
            host.stall(stall->ms);
        host.runFrame();
        const std::string broken = invariants.check(host);
        ASSERT_EQ(broken, "") << "frame " << host.frame() - 1 << ", tick "
                              << host.tick() - swarm.options.frameMs << "\n"
                              << swarm.describe();
    }
}

std::vector<StormCase> seeds() {
    std::vector<StormCase> out;
    for (std::uint32_t seed = 1; seed <= 16; ++seed)
        out.push_back({"Seed" + std::to_string(seed * 2654435761u), seed * 2654435761u});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyStorm, ::testing::ValuesIn(seeds()), CaseName());

}  // namespace

// The 32-bit tick count wraps after 49.7 days. Across the wrap every timing rule must behave
// exactly as away from it: the same keys give the same trace, tick values aside.
#include "play.h"
#include "record/trace.h"

namespace {

// The trace with each tick given as the time since the host started.
std::vector<std::string> relativeTrace(const emu::EventLog& trace, std::uint32_t startTick) {
    std::vector<std::string> out;
    for (emu::Event e : trace.events()) {
        e.tick -= startTick;
        out.push_back(emu::toJson(e));
    }
    return out;
}

// Held End (open, guard, leave, pause, reopen), moves held and tapped, selections.
void menuPlay(emu::Host& host) {
    host.at(0).down(VK_END);
    host.at(3500).up(VK_END);
    host.at(3600).down(VK_END).up(VK_END);
    host.at(4000).tap(VK_END);
    host.at(4200).down(VK_NUMPAD2);
    host.at(4900).up(VK_NUMPAD2);
    host.at(5000).down(VK_NUMPAD5);
    host.at(5500).up(VK_NUMPAD5);
    host.at(5600).tap(VK_NUMPAD8);
    host.at(6000).down(VK_NUMPAD0);
    host.at(9000).up(VK_NUMPAD0);
    host.at(9000).down(VK_END);
    host.runUntil(12000);
}

// The spawn grid: sideways and page steps held, spawns held, so the model waits, the frame
// and the 100 ms wait of each spawn, and the 100/200/0 ms periods all meet the wrap somewhere.
void spawnPlay(emu::Host& host) {
    host.at(0).tap(VK_END);
    host.at(300).tap(VK_NUMPAD5);  // SPAWN
    host.at(700).down(VK_NUMPAD6);
    host.at(1300).up(VK_NUMPAD6);
    host.at(1400).down(VK_NUMPAD2);
    host.at(2100).up(VK_NUMPAD2);
    host.at(2200).down(VK_NUMPAD5);  // spawns again at every reading
    host.at(4000).up(VK_NUMPAD5);
    host.at(4100).down(VK_NUMPAD4).down(VK_NUMPAD8);
    host.at(4700).up(VK_NUMPAD4).up(VK_NUMPAD8);
    host.at(4800).tap(VK_NUMPAD5);
    host.at(5400).tap(VK_BACK);
    host.runUntil(6500);
}

struct WrapCase {
    std::string name;
    void (*play)(emu::Host& host);
    std::uint32_t playMs;
};

class AcrossTheWrap : public ::testing::TestWithParam<WrapCase> {};

// The same play far from the wrap, then with the wrap falling at every 500 ms of it in turn:
// in the guard, the menus' draw phases and key readings, the pause, the spawn's waits.
TEST_P(AcrossTheWrap, TimingIsTheSameAsAwayFromIt) {
    std::vector<std::string> away;
    {
        emu::Options options;
        options.startTick = 50'000'000;
        emu::EventLog trace;
        emu::Host host(options, emu::linkedPlugin(), &trace);
        GetParam().play(host);
        away = relativeTrace(trace, options.startTick);
    }
    for (std::uint32_t ms = 200; ms <= GetParam().playMs; ms += 500) {
        SCOPED_TRACE("the tick count wraps " + std::to_string(ms) + " ms into the play");
        emu::Options options;
        options.startTick = 0u - ms;
        emu::EventLog trace;
        emu::Host host(options, emu::linkedPlugin(), &trace);
        GetParam().play(host);
        EXPECT_TRUE(host.faults().empty());
        const std::vector<std::string> across = relativeTrace(trace, options.startTick);
        ASSERT_EQ(across.size(), away.size());
        for (std::size_t i = 0; i < away.size(); ++i)
            ASSERT_EQ(across[i], away[i]) << "first difference at event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Plays, AcrossTheWrap,
                         ::testing::Values(WrapCase{"Menus", menuPlay, 12000},
                                           WrapCase{"Spawning", spawnPlay, 6500}),
                         CaseName());

}  // namespace

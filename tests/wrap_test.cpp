// The 32-bit tick count wraps after 49.7 days. Across the wrap every timing rule must behave
// exactly as away from it: the same keys give the same trace, tick values aside.
#include "play.h"

namespace {

// The trace with each tick given as the time since the host started.
std::vector<std::string> relativeTrace(const emu::Host& host) {
    std::vector<std::string> out;
    for (emu::Event e : host.events()) {
        e.tick -= host.options().startTick;
        out.push_back(emu::toJson(e));
    }
    return out;
}

// Held End (open, guard, leave, pause, reopen), moves held and tapped, selections.
void play(emu::Host& host) {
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

struct WrapCase {
    std::string name;
    std::uint32_t startTick;
};

// The trace of the same play well away from the wrap, made once.
const std::vector<std::string>& awayFromTheWrap() {
    static const std::vector<std::string> trace = [] {
        emu::Options options;
        options.startTick = 50'000'000;
        emu::Host host(options, emu::linkedPlugin());
        play(host);
        return relativeTrace(host);
    }();
    return trace;
}

class AcrossTheWrap : public Play, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(AcrossTheWrap, TimingIsTheSameAsAwayFromIt) {
    const std::vector<std::string>& away = awayFromTheWrap();
    options.startTick = GetParam().startTick;
    play(host());
    const std::vector<std::string> across = relativeTrace(host());
    ASSERT_EQ(across.size(), away.size());
    for (std::size_t i = 0; i < away.size(); ++i)
        ASSERT_EQ(across[i], away[i]) << "first difference at event " << i;
}

// The wrap falls at every 400 ms of the play in turn: in the guard, the menus' draw phases and
// key readings, the pause.
std::vector<WrapCase> wrapPoints() {
    std::vector<WrapCase> out;
    for (std::uint32_t ms = 200; ms <= 12000; ms += 400)
        out.push_back({"WrapAt" + std::to_string(ms) + "ms", static_cast<std::uint32_t>(0 - ms)});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, AcrossTheWrap, ::testing::ValuesIn(wrapPoints()), CaseName());

}  // namespace

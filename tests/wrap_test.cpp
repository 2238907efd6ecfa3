// The 32-bit tick count wraps after 49.7 days. Across the wrap every timing rule must behave
// exactly as away from it: the same keys give the same trace, tick values aside.
#include "play.h"
#include "record/trace.h"

namespace {

// Each event traced as the trace writer words it, with its tick given as the time since the host
// started.
class RelativeTrace final : public emu::EventSink {
  public:
    explicit RelativeTrace(std::uint32_t startTick) : startTick_(startTick) {}

    void record(const emu::EventView& event) override {
        emu::EventView relative = event;
        relative.tick -= startTick_;
        writer_.record(relative);
    }
    // the trace's lines; the writer is flushed first
    std::vector<std::string_view> lines() {
        writer_.flush();
        std::vector<std::string_view> out;
        for (std::string_view rest = text_.text; !rest.empty();) {
            const std::size_t end = rest.find('\n');
            out.push_back(rest.substr(0, end));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        return out;
    }

  private:
    std::uint32_t startTick_;
    emu::StringOutput text_;
    emu::TraceWriter writer_{text_};
};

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
    emu::Options options;
    options.startTick = 50'000'000;
    RelativeTrace away(options.startTick);
    {
        emu::Host host(options, emu::linkedPlugin(), &away);
        GetParam().play(host);
    }
    const std::vector<std::string_view> awayLines = away.lines();
    for (std::uint32_t ms = 200; ms <= GetParam().playMs; ms += 500) {
        SCOPED_TRACE("the tick count wraps " + std::to_string(ms) + " ms into the play");
        options.startTick = 0u - ms;
        RelativeTrace across(options.startTick);
        {
            emu::Host host(options, emu::linkedPlugin(), &across);
            GetParam().play(host);
            EXPECT_TRUE(host.faults().empty());
        }
        const std::vector<std::string_view> acrossLines = across.lines();
        ASSERT_EQ(acrossLines.size(), awayLines.size());
        for (std::size_t i = 0; i < awayLines.size(); ++i)
            ASSERT_EQ(acrossLines[i], awayLines[i]) << "first difference at event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Plays, AcrossTheWrap,
                         ::testing::Values(WrapCase{"Menus", menuPlay, 12000},
                                           WrapCase{"Spawning", spawnPlay, 6500}),
                         CaseName());

}  // namespace

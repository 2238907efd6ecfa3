// The marks of a session: where the trace spawns, deletes and arms, where the scenario presses
// its keys, where the story tells of another menu, and every fault, each worded as the page
// shows it on hovering.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/keys.h"
#include "host/event_log.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "play.h"
#include "record/find.h"
#include "record/frame_calls.h"
#include "record/marks.h"
#include "record/scenario.h"
#include "record/story.h"
#include "record/trace.h"
#include "test_plugin.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

emu::Scenario tourScenario() {
    std::ifstream file(std::string(RETINUE_SOURCE_DIR) + "/scenarios/tour.keys");
    std::stringstream text;
    text << file.rdbuf();
    return emu::parseScenario(text.str());
}

// A mark as a test compares it.
struct Seen {
    std::uint64_t frame;
    std::string kind;
    std::string text;
    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
        return os << s.frame << " " << s.kind << " " << s.text;
    }
};

std::vector<Seen> seen(const emu::Marks& marks, std::string_view kind = "") {
    std::vector<Seen> out;
    for (const emu::Mark& m : marks.marks()) {
        const std::string_view k = emu::markKindNames[static_cast<std::size_t>(m.kind)];
        if (kind.empty() || k == kind) out.push_back({m.frame, std::string(k), marks.text(m)});
    }
    return out;
}

std::vector<std::uint64_t> frames(const std::vector<Seen>& marks) {
    std::vector<std::uint64_t> out;
    for (const Seen& s : marks)
        out.push_back(s.frame);
    return out;
}

// The tour played to its end with its marks kept, beside its trace and its story.
struct MarkedTour {
    explicit MarkedTour(std::size_t most = SIZE_MAX) : scenario(tourScenario()), marks(most) {
        emu::Host host(emu::Options{}, emu::linkedPlugin(), &trace);
        emu::Story story(host, told);
        host.attach(story);
        emu::schedule(scenario, host);
        marks.loaded(host);
        while (host.elapsed() < scenario.endMs) {
            starts.push_back(host.elapsed());
            marks.run(host);
            story.shown(starts.back());
        }
    }

    emu::Scenario scenario;
    emu::EventLog trace;
    emu::StringOutput told;
    emu::Marks marks;
    std::vector<std::uint64_t> starts;  // each frame's start
};

// The tour marked alone, played once for the tests that read it.
const MarkedTour& markedTour() {
    static const MarkedTour tour;
    return tour;
}

TEST(Marks, TheToursSpawnsDeletesAndWeaponsStandWhereItsTraceCallsThem) {
    const MarkedTour& tour = markedTour();
    std::vector<std::uint64_t> spawns, deletes, weapons;
    std::set<std::int32_t> peds;
    for (const emu::Event* e : tour.trace.natives()) {
        const std::string_view name = e->name();
        if (name == "ped_create") {
            spawns.push_back(e->frame);
            peds.insert(e->resultInt());
        } else if (name == "ped_delete") {
            deletes.push_back(e->frame);
            peds.erase(e->args[0].outBefore);
        } else if ((name == "weapon_give" || name == "weapons_remove_all") &&
                   peds.count(e->argInt(0)) != 0) {
            weapons.push_back(e->frame);
        }
    }
    ASSERT_EQ(spawns.size(), 3u);
    ASSERT_EQ(deletes.size(), 1u);
    ASSERT_GE(weapons.size(), 11u);
    EXPECT_EQ(frames(seen(tour.marks, "spawn")), spawns);
    EXPECT_EQ(frames(seen(tour.marks, "gone")), deletes);
    EXPECT_EQ(frames(seen(tour.marks, "weapon")), weapons);
    EXPECT_THAT(seen(tour.marks, "fault"), ::testing::IsEmpty());

    // worded from the natives' names, the view's words and the weapons' names
    const std::vector<Seen> all = seen(tour.marks);
    EXPECT_THAT(all, ::testing::IsSupersetOf({
                         Seen{378, "spawn", "ped_create ped 256 s_m_y_marine_01"},
                         Seen{488, "weapon", "weapons_remove_all from ped 256"},
                         Seen{1004, "weapon", "weapon_give SMG to ped 256"},
                         Seen{1966, "gone", "ped_delete ped 257"},
                     }));
}

TEST(Marks, TheToursKeysAreMarkedWhereTheScenarioPressesThem) {
    const MarkedTour& tour = markedTour();
    // a change takes effect at the first frame that starts at or after it
    std::vector<Seen> pressed;
    std::map<std::int32_t, bool> down;
    std::vector<emu::KeyChange> keys = tour.scenario.keys;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const emu::KeyChange& a, const emu::KeyChange& b) { return a.ms < b.ms; });
    for (const emu::KeyChange& k : keys) {
        if (k.down && !down[k.vk]) {
            const auto frame = static_cast<std::uint64_t>(
                std::lower_bound(tour.starts.begin(), tour.starts.end(), k.ms) -
                tour.starts.begin());
            pressed.push_back({frame, "key", emu::keyName(k.vk) + " pressed"});
        }
        down[k.vk] = k.down;
    }
    ASSERT_GT(pressed.size(), 50u);
    EXPECT_EQ(seen(tour.marks, "key"), pressed);
}

// A screen is marked where the story tells another menu, or another page of one: the story's
// title, or that no menu is shown.
TEST(Marks, TheToursScreensAreMarkedWhereItsStoryTellsAnotherMenu) {
    const MarkedTour& tour = markedTour();
    std::vector<Seen> told;
    std::string menu = "no menu";
    std::istringstream lines(tour.told.text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string ms, unit, frameWord, kind;
        std::uint64_t frame = 0;
        words >> ms >> unit >> frameWord >> frame >> kind;
        if (kind != "screen") continue;
        std::string screen;
        std::getline(words >> std::ws, screen);
        if (screen.starts_with("> ")) continue;  // the active line moved, in the same menu
        const std::string now = screen.starts_with("# ")
                                    ? "menu " + screen.substr(2, screen.find(" | ") - 2)
                                    : "no menu";
        if (now != menu) told.push_back({frame, "screen", now});
        menu = now;
    }
    ASSERT_GT(told.size(), 40u);
    EXPECT_EQ(told.front(), (Seen{32, "screen", "menu TOLVERANDISKEM"}));
    EXPECT_THAT(told, ::testing::Contains(Seen{163, "screen", "menu SPAWN BODYGUARD   69 / 69"}));
    EXPECT_EQ(seen(tour.marks, "screen"), told);
}

// The marks are the same whoever else listens: untraced, as a link opens them, or traced, told
// and listed.
TEST(Marks, AreTheSameWithOrWithoutOtherListeners) {
    const MarkedTour& heard = markedTour();  // first: one host at a time
    const emu::Scenario scenario = tourScenario();
    emu::Host host(emu::Options{}, emu::linkedPlugin());
    emu::schedule(scenario, host);
    emu::Marks alone(SIZE_MAX);
    while (host.elapsed() < scenario.endMs)
        alone.run(host);
    EXPECT_EQ(alone.json(), heard.marks.json());
    EXPECT_EQ(alone.dropped(), 0u);
}

TEST(Marks, KeepAtMostTheirLimitAndCountTheRest) {
    const MarkedTour& all = markedTour();
    const MarkedTour five(5);
    ASSERT_GT(all.marks.marks().size(), 5u);
    const std::vector<Seen> every = seen(all.marks);
    EXPECT_EQ(seen(five.marks), std::vector<Seen>(every.begin(), every.begin() + 5));
    EXPECT_EQ(five.marks.dropped(), all.marks.marks().size() - 5);
}

TEST(Marks, AsJsonFromAnyMarkOnAtMostACountOfThem) {
    const MarkedTour& tour = markedTour();
    const std::vector<emu::Mark>& marks = tour.marks.marks();
    const auto smg = std::find_if(marks.begin(), marks.end(), [](const emu::Mark& m) {
        return m.frame == 1004 && m.kind == emu::MarkKind::weapon;
    });
    ASSERT_NE(smg, marks.end());
    const std::string json = tour.marks.json(static_cast<std::size_t>(smg - marks.begin()));
    EXPECT_THAT(json, ::testing::StartsWith(R"([{"frame":1004,"ms":16064,"kind":"weapon",)"
                                            R"("text":"weapon_give SMG to ped 256"},{"frame":)"));
    EXPECT_EQ(tour.marks.json(marks.size()), "[]");
    EXPECT_EQ(emu::Marks(10).json(), "[]");
    // at most a count of them
    const auto at = static_cast<std::size_t>(smg - marks.begin());
    EXPECT_EQ(tour.marks.json(at, 1), R"([{"frame":1004,"ms":16064,"kind":"weapon",)"
                                      R"("text":"weapon_give SMG to ped 256"}])");
    EXPECT_EQ(tour.marks.json(at, 0), "[]");
    EXPECT_EQ(tour.marks.json(marks.size() - 1, 5), tour.marks.json(marks.size() - 1));
    EXPECT_EQ(tour.marks.json(marks.size() + 3, 5), "[]");
}

// ---- small plug-ins of the test's own

// A press and release within one frame is still a press; a key held is pressed once.
TEST(Marks, APressShorterThanAFrameIsMarked) {
    emu::Host host(emu::Options{}, emu::Plugin{registers<idle>, nothingToReset, {}});
    host.keyAt(100, emu::vkNumpad(2), true);
    host.keyAt(101, emu::vkNumpad(2), false);
    host.at(200).down(emu::vkEnd).down(emu::vkBack);
    host.at(400).up(emu::vkEnd);
    host.at(500).down(emu::vkEnd);
    emu::Marks marks(100);
    while (host.frame() < 40)
        marks.run(host);
    EXPECT_THAT(seen(marks),
                ElementsAre(Seen{7, "key", "NUMPAD2 pressed"}, Seen{13, "key", "END pressed"},
                            Seen{13, "key", "BACK pressed"}, Seen{32, "key", "END pressed"}));
}

void faultsEveryOtherFrame() {
    for (int n = 0;; ++n) {
        if (n % 2 == 1) call("text_font", {});
        // none of these acts on a ped: there is none
        call("weapon_give", {999, 0x2BE6766B, 1, 0});
        call("weapons_remove_all", {999, 1});
        static std::int32_t handle = 999;
        call("ped_delete", {reinterpret_cast<std::uintptr_t>(&handle)});
        call("ped_create", {26, emu::hashKey("s_m_y_marine_01"), 0, 0, 0, 0, 1, 0});
        scriptWait(0);
    }
}

TEST(Marks, EachFaultAndNoCallThatActsOnNoPed) {
    emu::Options options;
    options.answers.createdPed = 0x300;  // a handle the world never made
    emu::Host host(options, emu::Plugin{registers<faultsEveryOtherFrame>, nothingToReset, {}});
    emu::Marks marks(100);
    while (host.frame() < 5)
        marks.run(host);
    const std::string fault = "0x66E0276CC5F6B9DA (text_font) takes 1 arguments, was given 0";
    EXPECT_THAT(seen(marks), ElementsAre(Seen{1, "fault", fault}, Seen{3, "fault", fault}));
    EXPECT_THAT(marks.json(1),
                ::testing::HasSubstr(R"("kind":"fault","text":"0x66E0276CC5F6B9DA)"));
}

TEST(Marks, TheFaultsOfTheLoadStandAtFrameZero) {
    emu::Host host(
        emu::Options{},
        emu::Plugin{
            [](HINSTANCE__*, std::uint32_t, void*) -> int { return TRUE; }, nothingToReset, {}});
    emu::Marks marks(100);
    marks.loaded(host);
    marks.run(host);
    EXPECT_THAT(seen(marks),
                ElementsAre(Seen{0, "fault", "the library entry registered no script"}));
}

// A text the plug-in draws is shown printable, and cut short where it runs long.
void longTitle() {
    static std::string title = "A\x01" + std::string(300, 'T');
    for (;;) {
        call("text_begin", {text("STRING")});
        call("text_add_string", {text(title.c_str())});
        call("text_draw", {0, 0});
        // on the title's red
        call("draw_rect", {0, 0, emu::bitsOfFloat(1.0f), emu::bitsOfFloat(0.1f), 255, 51, 51, 255});
        scriptWait(0);
    }
}

TEST(Marks, AMenuIsNamedPrintableAndShort) {
    emu::Host host(emu::Options{}, emu::Plugin{registers<longTitle>, nothingToReset, {}});
    emu::Marks marks(100);
    while (host.frame() < 3)
        marks.run(host);
    EXPECT_THAT(seen(marks),
                ElementsAre(Seen{0, "screen", "menu A\\x01" + std::string(155, 'T') + "..."}));
}

}  // namespace

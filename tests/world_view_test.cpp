// The view of the world: what a person reads of it, words included, the one wording every front
// end lays out; and its JSON, which the page draws from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bodyguard/weapons.h"
#include "bodyguards.h"
#include "play.h"
#include "record/world_view.h"

namespace {

// `line` with each no-break space as `mark`. Built afresh rather than replaced in place: GCC 12
// at -O3 warns, wrongly, of an overlapping copy in std::string::replace once it is inlined here.
std::string noBreaksAs(const std::string& line, std::string_view mark) {
    std::string out;
    for (std::size_t from = 0;;) {
        const std::size_t at = line.find(emu::noBreak, from);
        out.append(line, from, at - from);
        if (at == std::string::npos) return out;
        out += mark;
        from = at + emu::noBreak.size();
    }
}

// The view's lines in the order a front end shows them, each ped's title after the mark when
// the menus act on it; a no-break space as '~', so the table shows where a line may not break.
std::vector<std::string> linesOf(const emu::WorldView& view) {
    std::vector<std::string> lines{view.acting, view.player.line(), view.members.line()};
    for (const emu::PedView& ped : view.peds) {
        lines.push_back((ped.marked ? std::string(emu::WorldView::mark) + " " : "") + ped.title);
        for (const emu::PedLine& line : ped.lines)
            lines.push_back(line.text.line());
    }
    for (std::string& line : lines)
        line = noBreaksAs(line, "~");
    return lines;
}

struct ViewCase {
    const char* name;
    std::function<emu::World()> world;
    std::int32_t current;
    std::vector<std::string> lines;
};

class View : public ::testing::TestWithParam<ViewCase> {};

TEST_P(View, SaysWhatAPersonReads) {
    const ViewCase& c = GetParam();
    EXPECT_EQ(linesOf(emu::worldView(c.world(), c.current)), c.lines);
}

const std::vector<std::string> noPed = {"the menus act on no ped until the next spawn",
                                        "player ped~128, group~1, formation~0", "members: none"};

// Two bodyguards as twoBodyguards() makes them; the menus act on `acting`.
std::vector<std::string> twoBodyguardsActing(const std::string& acting, bool marked) {
    return {acting,
            "player ped~128, group~1, formation~2",
            "members: 256, 258",
            marked ? "> ped~258 a_c_cow" : "ped~258 a_c_cow",
            "group~1, invincible, blip~259",
            "look: variation~3, no~props",
            "weapons: PISTOL, 0x12345678, KNIFE",
            "ped~256 s_m_y_marine_01",
            "group~1, vulnerable, no~blip",
            "look: default, no~props",
            "weapons: none"};
}

// A ped of a model the game has no name for, in no group, with props, two blips and a weapon of
// two words; another blip marks someone else.
emu::World oddPed() {
    emu::World world;
    emu::Ped& ped = world.peds[256];
    ped.model = 0xDEADBEEF;
    ped.props = 5;
    ped.weapons = {{emu::hashKey("weapon_appistol"), 1, false}, {0x00000001, 1, true}};
    world.blips[257] = emu::MapBlip{256, 0};
    world.blips[258] = emu::MapBlip{999, 0};
    world.blips[259] = emu::MapBlip{256, 0};
    return world;
}

// The player's group has no record in the game, and the peds are in another group.
emu::World strayGroup() {
    emu::World world;
    world.playerGroup = 7;
    world.peds[256].group = 2;
    world.peds[256].model = emu::hashKey("a_c_cow");
    return world;
}

INSTANTIATE_TEST_SUITE_P(
    Table, View,
    ::testing::Values(
        ViewCase{"BeforeTheFirstSpawn", [] { return emu::World{}; }, 0, noPed},
        ViewCase{"TheNewest", twoBodyguards, 258,
                 twoBodyguardsActing("the menus act on ped~258, marked >", true)},
        // DELETE writes 0 back, and the older bodyguards are no one's to act on
        ViewCase{"AfterDelete", twoBodyguards, 0,
                 twoBodyguardsActing("the menus act on no ped until the next spawn", false)},
        // the game answered the ped's creation with a handle that names nothing
        ViewCase{"AHandleOfNoPed", twoBodyguards, 300,
                 twoBodyguardsActing(
                     "the menus act on ped~300, which doesn't exist, until the next spawn", false)},
        ViewCase{
            "UnknownModelAndWeaponByHashAndBlipsAll",
            oddPed,
            256,
            {"the menus act on ped~256, marked >", "player ped~128, group~1, formation~0",
             "members: none", "> ped~256 0xDEADBEEF", "no~group, vulnerable, blip~257, blip~259",
             "look: default, props~5", "weapons: AP~PISTOL, 0x00000001"}},
        ViewCase{"APlayerGroupWithNoRecordAndNoMembers",
                 strayGroup,
                 256,
                 {"the menus act on ped~256, marked >", "player ped~128, group~7, formation~-",
                  "members: none", "> ped~256 a_c_cow", "group~2, vulnerable, no~blip",
                  "look: default, no~props", "weapons: none"}}),
    CaseName());

// A list cut short keeps the comma of its last item shown, for the count of the rest to follow.
TEST(View, AListCutShortKeepsItsComma) {
    const emu::Listing list{"weapons:", {"PISTOL", "KNIFE", "BAT"}};
    EXPECT_EQ(list.line(), "weapons: PISTOL, KNIFE, BAT");
    EXPECT_EQ(list.line(1), "weapons: PISTOL,");
    EXPECT_EQ(list.line(0), "weapons:");
}

// The page's copy: each line a string, the no-break spaces as \u00a0, the peds newest first,
// each known by its handle and on a line of its own, its lines by name.
TEST(View, AsJsonEachLineAStringAndEachPedByItsHandle) {
    EXPECT_EQ(
        emu::worldViewJson(emu::worldView(twoBodyguards(), 258)),
        R"({"mark":">","acting":"the menus act on ped\u00a0258, marked >",)"
        R"("player":"player ped\u00a0128, group\u00a01, formation\u00a02",)"
        R"("members":"members: 256, 258","peds":[)"
        "\n"
        R"({"handle":258,"marked":true,"title":"ped\u00a0258 a_c_cow","lines":{)"
        R"("state":"group\u00a01, invincible, blip\u00a0259","look":"look: variation\u00a03, no\u00a0props",)"
        R"("weapons":"weapons: PISTOL, 0x12345678, KNIFE"}},)"
        "\n"
        R"({"handle":256,"marked":false,"title":"ped\u00a0256 s_m_y_marine_01","lines":{)"
        R"("state":"group\u00a01, vulnerable, no\u00a0blip","look":"look: default, no\u00a0props",)"
        R"("weapons":"weapons: none"}}]})");
}

// What a frame changed, as a story tells it: each ped's field marked as its row says, with plain
// spaces for the view's no-break ones.
struct ChangeCase {
    const char* name;
    std::function<void(emu::World&)> change;
    std::int32_t current;  // after the change; 258 before it
    std::vector<std::string> lines;
};

class Changes : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(Changes, AreMarkedAsEachFieldSays) {
    const ChangeCase& c = GetParam();
    emu::World world = twoBodyguards();
    const emu::WorldView before = emu::worldView(world, 258);
    c.change(world);
    std::vector<std::string> lines = emu::worldChanges(before, emu::worldView(world, c.current));
    for (std::string& line : lines)
        line = noBreaksAs(line, " ");
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Changes,
    ::testing::Values(
        ChangeCase{"Nothing", [](emu::World&) {}, 258, {}},
        // a spawn: the new ped whole, and what it changed around it, the oldest ped first
        ChangeCase{"ASpawnAndAnotherPedChanged",
                   [](emu::World& w) {
                       w.peds[260].model = emu::hashKey("a_c_boar");
                       w.peds[260].group = 1;
                       w.peds[256].invincible = true;
                   },
                   260,
                   {"the menus act on ped 260, marked >", "members: 256, 258, 260",
                    "ped 256: vulnerable -> invincible",
                    "+ ped 260 a_c_boar: group 1, vulnerable, no blip; look: default, no props; "
                    "weapons: none"}},
        ChangeCase{"ADeleteAndTheFormation",
                   [](emu::World& w) {
                       w.peds.erase(258);
                       w.groups[1].formation = 3;
                   },
                   0,
                   {"the menus act on no ped until the next spawn",
                    "player ped 128, group 1, formation 3", "members: 256", "- ped 258 a_c_cow"}},
        // a list is marked by what it gained and lost; a value by its words before and after
        ChangeCase{"WeaponsGainedAndLost",
                   [](emu::World& w) {
                       auto& weapons = w.peds[258].weapons;
                       weapons.erase(weapons.begin());
                       weapons.push_back({emu::hashKey("weapon_appistol"), 1, false});
                   },
                   258,
                   {"ped 258 weapons: +AP PISTOL, -PISTOL"}},
        ChangeCase{"AllWeaponsTaken",
                   [](emu::World& w) { w.peds[258].weapons.clear(); },
                   258,
                   {"ped 258 weapons: -PISTOL, -0x12345678, -KNIFE"}},
        ChangeCase{"AmmunitionAloneIsNotShown",
                   [](emu::World& w) { w.peds[258].weapons[0].ammo += 250; },
                   258,
                   {}},
        ChangeCase{"ABlipRemovedAndTheLook",
                   [](emu::World& w) {
                       w.blips.clear();
                       w.peds[258].variation = 0;
                       w.peds[258].props = 4;
                   },
                   258,
                   {"ped 258: variation 3 -> default", "ped 258: no props -> props 4",
                    "ped 258: blip 259 -> no blip"}},
        ChangeCase{"DismissedAndSecondBlip",
                   [](emu::World& w) {
                       w.peds[256].group = w.peds[258].group = 0;
                       w.blips[300] = emu::MapBlip{258, 0};
                   },
                   258,
                   {"members: none", "ped 256: group 1 -> no group", "ped 258: group 1 -> no group",
                    "ped 258: blip 259 -> blip 259, blip 300"}}),
    CaseName());

// Every weapon the menus give has its name in the emulated game, the same as the menu line's.
TEST(View, NamesEveryWeaponOfTheCatalogueAsItsMenuLine) {
    int named = 0;
    for (const WeaponCategory& category : weaponCatalogue) {
        for (std::int32_t i = 0; i < category.menu.count; ++i) {
            const WeaponRef& w = category.weapons[i];
            const std::uint32_t hash = w.key != nullptr ? emu::hashKey(w.key) : w.hash;
            EXPECT_EQ(emu::weaponName(hash), category.menu.items[i].caption);
            ++named;
        }
    }
    EXPECT_EQ(named, 56);
}

}  // namespace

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

// The view's lines in the order a front end shows them, each ped's title after the mark when
// the menus act on it; a no-break space as '~', so the table shows where a line may not break.
std::vector<std::string> linesOf(const emu::WorldView& view) {
    std::vector<std::string> lines{view.acting, view.player.line(), view.members.line()};
    for (const emu::PedView& ped : view.peds) {
        lines.push_back((ped.marked ? std::string(emu::WorldView::mark) + " " : "") + ped.title);
        for (const emu::PedLine& line : ped.lines)
            lines.push_back(line.text.line());
    }
    // built afresh rather than replaced in place: GCC 12 at -O3 warns, wrongly, of an overlapping
    // copy in std::string::replace once it is inlined here
    for (std::string& line : lines) {
        std::string marked;
        for (std::size_t from = 0;;) {
            const std::size_t at = line.find(emu::noBreak, from);
            marked.append(line, from, at - from);
            if (at == std::string::npos) break;
            marked += '~';
            from = at + emu::noBreak.size();
        }
        line = std::move(marked);
    }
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

// The world panel: the view of the world laid out in terminal cells, wrapped between words and
// cut short with a count of what it leaves out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "bodyguard/weapons.h"
#include "bodyguards.h"
#include "play/world_panel.h"

using ::testing::ElementsAre;

namespace {

TEST(WorldPanel, ShowsTheGroupAndEveryPedNewestFirstWithTheCurrentMarked) {
    EXPECT_THAT(
        emu::worldPanel(emu::worldView(twoBodyguards(), 258), 40, 30),
        ElementsAre("the menus act on ped 258, marked >", "player ped 128, group 1, formation 2",
                    "members: 256, 258", "", "> ped 258 a_c_cow",
                    "    group 1, invincible, blip 259", "    look: variation 3, no props",
                    "    weapons: PISTOL, 0x12345678, KNIFE", "", "  ped 256 s_m_y_marine_01",
                    "    group 1, vulnerable, no blip", "    look: default, no props",
                    "    weapons: none"));
    // long lists wrap under themselves
    EXPECT_THAT(emu::worldPanel(emu::worldView(twoBodyguards(), 0), 24, 30),
                ::testing::IsSupersetOf({"    weapons: PISTOL,", "      0x12345678, KNIFE"}));
}

// Twelve bodyguards with long handles, the newest with every weapon: the panel at any size
// keeps to it, cuts no word or number, and counts what it leaves out.
TEST(WorldPanel, KeepsToItsSizeCutsNoNumberAndCountsWhatItLeavesOut) {
    emu::World world;
    world.playerGroup = 2000000001;
    world.groups[world.playerGroup].formation = 3;
    for (std::int32_t i = 0; i < 12; ++i) {
        emu::Ped& ped = world.peds[2000000100 + i];
        ped.model = emu::hashKey("s_m_y_marine_01");
        ped.group = world.playerGroup;
    }
    for (const WeaponCategory& category : weaponCatalogue)
        for (std::int32_t i = 0; i < category.menu.count; ++i)
            world.peds[2000000111].weapons.push_back({category.weapons[i].key != nullptr
                                                          ? emu::hashKey(category.weapons[i].key)
                                                          : category.weapons[i].hash,
                                                      1, false});
    const emu::WorldView view = emu::worldView(world, 2000000111);

    // every word of the panel at its full size, and how many lines each ped takes there
    auto words = [](const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            std::istringstream in(line);
            for (std::string word; in >> word;)
                out.push_back(word);
        }
        return out;
    };
    const std::vector<std::string> whole = words(emu::worldPanel(view, 1000, 1000));

    for (const int width : {35, 40, 50, 80}) {
        for (const int height : {8, 12, 20, 30, 45}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            const std::vector<std::string> panel = emu::worldPanel(view, width, height);
            EXPECT_LE(panel.size(), static_cast<std::size_t>(height));
            for (const std::string& line : panel)
                EXPECT_LE(line.size(), static_cast<std::size_t>(width)) << line;
            std::size_t peds = 0, more = 0;
            for (const std::string& line : panel) {
                if (line.rfind("> ped ", 0) == 0 || line.rfind("  ped ", 0) == 0) ++peds;
                if (line.rfind('+', 0) == 0) {
                    ASSERT_THAT(line, ::testing::MatchesRegex("\\+[0-9]+ more peds?"));
                    more = std::stoul(line.substr(1));
                }
            }
            EXPECT_EQ(panel.back()[0] == '+', more > 0);
            EXPECT_EQ(peds + more, 12u) << "the peds left out are miscounted";
            // the game screen beside the panel is 20 rows at least
            if (height >= 20) {
                EXPECT_GE(peds, 1u) << "the newest ped is always shown";
            }
            // nor a name parted from its value
            for (const std::string& line : panel) {
                const std::vector<std::string> w = words({line});
                if (w.empty()) continue;
                const bool name = w.back() == "ped" || w.back() == "group" ||
                                  w.back() == "formation" || w.back() == "blip";
                EXPECT_FALSE(w.back() == "no" ||
                             (name && (w.size() < 2 || w[w.size() - 2] != "no")))
                    << line;
            }
            for (const std::string& word : words(panel)) {
                const bool count = word[0] == '+' || word == "more" || word == "peds";
                EXPECT_TRUE(count || std::find(whole.begin(), whole.end(), word) != whole.end())
                    << "'" << word << "' was cut from a word of the whole panel";
            }
        }
    }
    // the newest ped's weapons, cut short, say how many are left out
    const std::vector<std::string> small = emu::worldPanel(view, 35, 20);
    EXPECT_THAT(small, ::testing::Contains(::testing::EndsWith(" more")));
    EXPECT_EQ(small.back(), "+11 more peds");
}

}  // namespace

// The tour scenario, as scripts/play.sh plays it: it must visit every menu, select something in
// each, and leave the world with armed bodyguards in the player's group and a blip.
#include <fstream>
#include <set>
#include <sstream>

#include "menu_tables.h"
#include "play.h"
#include "record/scenario.h"

using ::testing::IsSupersetOf;

namespace {

// The scenario is parsed, scheduled on the fixture's host and run to its end time before anything
// is checked. The checks then read the recorded calls for what happened on the way, and the world
// beside scriptState for how it ended.
TEST_F(Play, TheTourVisitsEveryMenuAndEndsWithArmedBodyguardsAndABlip) {
    std::ifstream file(std::string(RETINUE_SOURCE_DIR) + "/scenarios/tour.keys");
    std::stringstream text;
    text << file.rdbuf();
    const emu::Scenario tour = emu::parseScenario(text.str());
    emu::schedule(tour, host());
    host().runUntil(tour.endMs);

    std::set<std::string> titles;
    // Keeps what precedes the first three spaces: "A   B" gives "A". Text without them stays
    // whole, since substr takes npos as the rest. Other drawn text lands here too, hence the
    // superset check.
    for (const emu::Event* e : calls("text_add_string"))
        titles.insert(e->args[0].text.substr(0, e->args[0].text.find("   ")));
    std::vector<std::string> every = {"SPAWN BODYGUARD"};
    for (const ListMenu* menu : listMenus())
        every.push_back(menu->title);
    EXPECT_THAT(titles, IsSupersetOf(every));

    // Keyed by address, so nativeNamed must return the very entry the events point to. A native
    // never called counts 0.
    std::map<const emu::NativeInfo*, int> made;
    for (const emu::Event* e : effects())
        ++made[e->native];
    for (const char* name :
         {"group_dismiss", "ped_create", "ped_delete", "weapons_remove_all", "hash_key",
          "ped_random_variation", "ped_random_props", "group_formation", "entity_invincible",
          "blip_add_for_entity", "blip_remove"})
        EXPECT_GT(made[&nativeNamed(name)], 0) << name;
    EXPECT_GE(made[&nativeNamed("weapon_give")], 11) << "one from each category, and one more";

    const emu::World& world = host().world();
    const std::vector<std::int32_t> members = world.groupMembers(world.playerGroup);
    ASSERT_GE(members.size(), 2u);
    for (const std::int32_t ped : members)
        EXPECT_FALSE(world.peds.at(ped).weapons.empty()) << ped;
    // Fatal on failure, because the next lines dereference begin().
    ASSERT_EQ(world.blips.size(), 1u);
    EXPECT_EQ(world.blips.begin()->second.entity, scriptState.currentBodyguard);
    EXPECT_EQ(scriptState.bodyguardBlip, world.blips.begin()->first);
    EXPECT_TRUE(shown().empty()) << "the tour ends in the game, every menu left";
}

}  // namespace

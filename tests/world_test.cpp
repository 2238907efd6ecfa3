// The emulated world on its own: the host game's hash, world lines and the world's JSON.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/world.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "play.h"
#include "record/scenario.h"
#include "record/world_json.h"

using ::testing::HasSubstr;

namespace {

// One row of the hash table below: `text` goes into emu::hashKey, and `hash` is the exact 32-bit
// value that must come out.
struct HashCase {
    const char* name;
    const char* text;
    std::uint32_t hash;
};

class Hashes : public ::testing::TestWithParam<HashCase> {};

TEST_P(Hashes, AreJenkinsOneAtATimeOverLowerCase) {
    EXPECT_EQ(emu::hashKey(GetParam().text), GetParam().hash);
}

// Knife and UpperCase share one hash, which shows that letters are folded to lower case before
// hashing. The empty text adds nothing to a hash that starts at 0, so it stays 0.
INSTANTIATE_TEST_SUITE_P(Table, Hashes,
                         ::testing::Values(HashCase{"Pistol", "weapon_pistol", 0x1B06D571},
                                           HashCase{"Knife", "weapon_knife", 0x99B507EA},
                                           HashCase{"UpperCase", "WEAPON_KNIFE", 0x99B507EA},
                                           HashCase{"Empty", "", 0}),
                         CaseName());

TEST(WorldLines, SetUpTheWorldBeforeTheFirstFrame) {
    const emu::Scenario s = emu::parseScenario(
        "model-missing a_c_boar\n"
        "model-invalid a_c_cow   # known, but no ped can be made of it\n"
        "model-load-never a_c_deer\n"
        "model-load-frames 7\n"
        "player-position 1.5 -2 300\n"
        "player-heading 90\n"
        "end 10\n");
    emu::Host host(emu::Options{}, emu::linkedPlugin());
    // The lines write into the host's own world, so the host has to exist first. The test runs no
    // frame itself: what it reads next is what scheduling alone has set.
    emu::schedule(s, host);
    emu::World& w = host.world();
    EXPECT_EQ(w.model("a_c_boar"), nullptr);
    // A missing model is looked up as null, while an invalid one is still found and only its
    // `valid` is false. The assertion ends the test on null, before the next line reads through
    // the pointer.
    ASSERT_NE(w.model("a_c_cow"), nullptr);
    EXPECT_FALSE(w.model("a_c_cow")->valid);
    EXPECT_TRUE(w.model("a_c_deer")->neverLoads);
    EXPECT_EQ(w.modelLoadFrames, 7u);
    // 1.5, -2, 300 and 90 are all exact in a float, so plain equality is enough here.
    EXPECT_EQ(w.player.position.x, 1.5f);
    EXPECT_EQ(w.player.position.y, -2.0f);
    EXPECT_EQ(w.player.position.z, 300.0f);
    EXPECT_EQ(w.player.heading, 90.0f);
}

TEST(WorldJson, IsTheSameForTheSameWorldAndListsWhatIsInIt) {
    emu::World w;
    w.peds[0x100] = emu::Ped{.model = emu::hashKey("a_c_boar"), .group = 1};
    w.peds[0x100].weapons.push_back(emu::Weapon{0x1B06D571, 1, false});
    // No model name is given for this hash, so the JSON has to fall back to eight hex digits,
    // 0x0000DEAD. Being in group 0 also keeps the ped out of group 1's members.
    w.peds[0x101] = emu::Ped{.model = 0xDEAD, .group = 0};
    w.blips[0x102] = emu::MapBlip{0x100, 1};
    w.groups[1].formation = 2;
    w.model("a_c_boar")->state = emu::Model::State::loaded;
    const std::string json = emu::worldJson(w);
    EXPECT_EQ(json, emu::worldJson(w));
    EXPECT_THAT(json, HasSubstr("{\"player\":{\"index\":0,\"ped\":128,\"position\":[100,-200,30],"
                                "\"heading\":0,\"group\":1},\n"));
    EXPECT_THAT(json, HasSubstr("\"models\":[\n{\"name\":\"a_c_boar\",\"hash\":\"0x"));
    EXPECT_THAT(json, HasSubstr("\"state\":\"loaded\"}],\n"));
    // Handles are written in decimal: 0x100 is 256, the only ped put in group 1.
    EXPECT_THAT(json, HasSubstr("{\"id\":1,\"formation\":2,\"members\":[256]}"));
    // a ped whole, every field in its place
    EXPECT_THAT(json, HasSubstr("\n{\"handle\":256,\"model\":\"a_c_boar\",\"type\":0,"
                                "\"position\":[0,0,0],\"heading\":0,\"group\":1,"
                                "\"relationship\":\"0x00000000\",\"neverLeavesGroup\":false,"
                                "\"setup\":[0,0,0],\"invincible\":false,\"variation\":0,"
                                "\"props\":0,\"weapons\":[{\"hash\":\"0x1B06D571\",\"ammo\":1,"
                                "\"equipped\":false}]},\n"));
    EXPECT_THAT(json, HasSubstr("{\"handle\":257,\"model\":\"0x0000DEAD\""));
    // Blip 0x102 is 258, and its entity 256 is the handle of the first ped.
    EXPECT_THAT(json, HasSubstr("\"blips\":[\n{\"handle\":258,\"entity\":256,\"setting\":1}]}\n"));
}

}  // namespace

// The host game in miniature: the player, the ped models, and the peds, groups and blips the
// natives act on. Handles are plain numbers the world hands out; one it never handed out, or
// has since deleted, names nothing, and a native given it does nothing.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

// Jenkins one-at-a-time over the lower-cased text: how the host game hashes names and keys.
std::uint32_t hashKey(std::string_view text);

// The names of the ped models the host game knows, as model_names.inc lists them.
std::span<const char* const> knownModelNames();

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Model {
    enum class State : std::uint8_t { idle, loading, loaded };

    std::string name;
    bool valid = true;             // false: in the game's data, but no model a ped can be made of
    bool neverLoads = false;       // once requested, loading for ever
    State state = State::idle;     // a release makes it idle again
    std::uint64_t readyFrame = 0;  // while loading: the first frame at which it has loaded
};

struct Weapon {
    std::uint32_t hash = 0;
    std::int32_t ammo = 0;
    bool equipped = false;
};

struct Ped {
    std::uint32_t model = 0;
    std::int32_t group = 0;  // 0: in no group
    Vec3 position{};
    float heading = 0;  // degrees, counter-clockwise from the world's +y
    std::int32_t type = 0;
    std::uint32_t relationship = 0;  // hash of its relationship group
    bool neverLeavesGroup = false;
    bool invincible = false;
    std::vector<Weapon> weapons{};  // in the order first given; giving again adds ammunition
    std::int32_t variation = 0;     // 0: the default components, else the roll that chose them
    std::int32_t props = 0;         // 0: none, else the roll that chose them
    // what the two set-up natives of a new ped last gave it
    float setupFloat = 0;
    std::int32_t setupFloatInt = 0;
    std::int32_t setupInt = 0;
};

struct PedGroup {
    std::int32_t formation = 0;
};

struct MapBlip {
    std::int32_t entity = 0;   // the ped it marks
    std::int32_t setting = 0;  // as last set by blip_setting
};

struct Player {
    std::int32_t index = 0;
    std::int32_t ped = 0x80;
    Vec3 position{100.0f, -200.0f, 30.0f};
    float heading = 0;
};

struct World {
    World();  // the known models, idle; the player and their group

    Player player;
    std::int32_t playerGroup = 1;
    std::map<std::uint32_t, Model> models;  // by hash
    std::uint32_t modelLoadFrames = 3;      // from a request to the frame at which it has loaded
    std::map<std::int32_t, Ped> peds;
    std::map<std::int32_t, PedGroup> groups;
    std::map<std::int32_t, MapBlip> blips;
    std::int32_t nextHandle = 0x100;  // for peds and blips; handles are never reused
    std::uint64_t modelChecks = 0;    // answered so far; a flaky host game counts them
    std::int32_t rolls = 0;           // random looks rolled so far

    bool hasPed(std::int32_t handle) const { return peds.count(handle) != 0; }
    std::vector<std::int32_t> groupMembers(std::int32_t group) const;
    // The model of `name`; null when the game doesn't know it.
    Model* model(std::string_view name);
    Model* model(std::uint32_t hash);
    // Where an entity (the player's ped or another) stands and faces; false for no entity.
    bool placement(std::int32_t entity, Vec3& position, float& heading) const;
};

}  // namespace emu

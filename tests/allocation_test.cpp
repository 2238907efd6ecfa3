// Once a menu has drawn its first frame, no frame takes memory from the heap: the plug-in runs
// inside the host game's frame, on the game's allocator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "base/random.h"
#include "game/keys.h"
#include "lean_host.h"

namespace {

using emu::vkEnd;
using emu::vkNumpad;

struct MenuCase {
    std::string name;
    std::vector<int> path;  // main-menu line, then the line in the menu it opens...
    int select;             // key pressed to act in the menu: NUMPAD5, or 0 for none
};

class Allocations : public ::testing::TestWithParam<MenuCase> {};

TEST_P(Allocations, NoFrameAllocatesOnceTheMenuIsOpen) {
    lean::setFrameMs(16);
    lean::loadPlugin();
    lean::press(vkEnd);
    for (const int line : GetParam().path) {
        for (int i = 0; i < line; ++i)
            lean::press(vkNumpad(2));
        lean::press(vkNumpad(5));
    }
    lean::runFrame();

    const std::size_t before = lean::allocationCount();
    // every line, both ways across the wrap; sideways and paging in the spawn grid
    for (const int vk : {vkNumpad(2), vkNumpad(8), vkNumpad(4), vkNumpad(6)}) {
        for (int i = 0; i < 12; ++i) {
            lean::press(vk);
            if (GetParam().select != 0) lean::press(GetParam().select);
        }
    }
    lean::runFrames(100);
    EXPECT_EQ(lean::allocationCount() - before, 0u);
}

std::vector<MenuCase> menus() {
    std::vector<MenuCase> out = {
        {"MainMenu", {}, 0},
        {"SpawnGrid", {0}, 0},
        {"Spawning", {0}, vkNumpad(5)},
        {"WeaponsMenu", {1}, 0},
        {"AppearanceMenu", {2}, 0},
        {"Appearance", {2}, vkNumpad(5)},
        {"FormationMenu", {3}, 0},
        {"Formation", {3}, vkNumpad(5)},
        {"MiscOptionsMenu", {4}, 0},
        {"MiscOptions", {4}, vkNumpad(5)},
    };
    for (int category = 1; category <= 10; ++category) {
        out.push_back({"WeaponCategory" + std::to_string(category), {1, category}, 0});
        out.push_back({"GivingWeapons" + std::to_string(category), {1, category}, vkNumpad(5)});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Menus, Allocations, ::testing::ValuesIn(menus()),
                         [](const auto& param) { return param.param.name; });

// A week of play on one-second frames, keys pressed at random, the tick count wrapping on the
// way: after the first hour, the plug-in's heap neither grows nor is touched.
TEST(Soak, AWeekOfRandomUseLeavesTheHeapAsItWas) {
    constexpr int hour = 3600, week = 7 * 24 * hour;
    emu::Random random{20261212};
    lean::setFrameMs(1000);
    lean::setTick(0u - 3 * 24 * hour * 1000u);  // wraps half way
    lean::loadPlugin();

    std::size_t allocationsAfterAnHour = 0, liveAfterAnHour = 0;
    for (int second = 0; second < week; ++second) {
        if (second == hour) {
            allocationsAfterAnHour = lean::allocationCount();
            liveAfterAnHour = lean::liveBytes();
        }
        const std::uint32_t r = random.next();
        if (r % 3 == 0)
            lean::setKey(emu::pluginKeys[(r >> 8) % std::size(emu::pluginKeys)],
                         (r >> 16) % 4 != 0);
        lean::runFrame();
    }
    EXPECT_EQ(lean::allocationCount(), allocationsAfterAnHour);
    EXPECT_EQ(lean::liveBytes(), liveAfterAnHour);
}

}  // namespace

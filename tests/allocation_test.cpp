// Once a menu has drawn its first frame, no frame takes memory from the heap: the plug-in runs
// inside the host game's frame, on the game's allocator.
#include <gtest/gtest.h>

#include <string>

#include "alloc_counter.h"
#include "lean_host.h"

namespace {

struct MenuCase {
    const char* name;
    std::initializer_list<int> path;  // main-menu line, then the line in the menu it opens...
};

class Allocations : public ::testing::TestWithParam<MenuCase> {};

TEST_P(Allocations, NoFrameAllocatesOnceTheMenuIsOpen) {
    lean::setFrameMs(16);
    lean::loadPlugin();
    lean::openMenu(GetParam().path);
    lean::runFrame();

    const std::size_t before = lean::allocationCount();
    // draw, read keys, move both ways through every line and across the wrap
    for (int i = 0; i < 14; ++i)
        lean::press(0x62);  // NUMPAD2
    for (int i = 0; i < 14; ++i)
        lean::press(0x68);  // NUMPAD8
    lean::runFrames(100);
    EXPECT_EQ(lean::allocationCount() - before, 0u);
}

INSTANTIATE_TEST_SUITE_P(Menus, Allocations, ::testing::Values(MenuCase{"MainMenu", {}}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace

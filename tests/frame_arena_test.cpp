// The frame arena under line texts: the buffer first, the heap once it is full, and a count of
// every time that happened.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "menu/frame_arena.h"
#include "menu/menu_line.h"

namespace {

bool within(const void* p, const std::byte* buffer, std::size_t size) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer);
    return at >= begin && at < begin + size;
}

TEST(FrameArena, GivesOutTheBufferAlignedAndInOrderUntilItIsFull) {
    alignas(8) std::byte buffer[64];
    FrameArena arena(buffer, sizeof buffer);

    void* const a = arena.allocate(3, 1);
    void* const b = arena.allocate(8, 8);
    EXPECT_EQ(a, buffer);
    EXPECT_EQ(b, buffer + 8) << "padded up to the alignment";
    void* const c = arena.allocate(48, 1);
    EXPECT_EQ(c, buffer + 16);
    EXPECT_EQ(arena.heapPieces(), 0u);

    void* const d = arena.allocate(1, 1);  // one byte past the end
    EXPECT_FALSE(within(d, buffer, sizeof buffer));
    EXPECT_EQ(arena.heapPieces(), 1u);
    arena.deallocate(d);  // the heap's piece goes back (the sanitizers see a leak otherwise)
    arena.deallocate(a);  // the buffer's piece stays taken
    void* const e = arena.allocate(1, 1);
    EXPECT_FALSE(within(e, buffer, sizeof buffer));
    EXPECT_EQ(arena.heapPieces(), 2u);
    arena.deallocate(e);
}

// A caption that outgrows the buffer while it is composed keeps its text whole.
TEST(FrameArena, ALineTextOutgrowingTheBufferMovesToTheHeapWhole) {
    std::byte buffer[40];
    FrameArena arena(buffer, sizeof buffer);

    OwnedString text("ANTIQUE CAVALRY DAGGER", &arena);
    std::string expected = "ANTIQUE CAVALRY DAGGER";
    EXPECT_TRUE(within(text.data(), buffer, sizeof buffer));
    for (int i = 0; i < 4; ++i) {
        text += " [ON]";
        expected += " [ON]";
    }
    EXPECT_FALSE(within(text.data(), buffer, sizeof buffer));
    EXPECT_GT(arena.heapPieces(), 0u);
    EXPECT_EQ(std::string_view(text), expected);
}

}  // namespace

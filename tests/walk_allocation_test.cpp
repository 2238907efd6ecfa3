// The walks the page runs through frames played before, untraced: a frame of a find, or of the
// walk that asks which call last wrote a field, takes no memory from the heap beyond what the
// frame takes run plainly, as a seek runs it, and what a walk keeps doesn't grow with the frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "alloc_counter.h"
#include "game/keys.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "record/find.h"
#include "record/last_change.h"

namespace {

struct Way {
    const char* name;
    const char* find;   // a find's text, or null
    const char* field;  // a field of the ped asked about, or null
};

struct Heap {
    std::size_t allocations = 0, grown = 0;  // over the frames counted; bytes live
    bool operator==(const Heap&) const = default;
};

// What the heap gives `frames` frames of a bodyguard spawned, then the weapons menu held open
// (some twelve hundred calls a frame), run one way.
Heap heapOf(const Way& way, int frames) {
    emu::Host host(emu::Options{}, emu::linkedPlugin());
    std::optional<emu::Find> find;
    std::optional<emu::LastChange> change;
    if (way.find != nullptr) find.emplace(way.find, -1, 1, UINT64_MAX);
    if (way.field != nullptr)
        change.emplace(emu::Subject{.group = false, .ped = 0x100}, way.field, "",
                       emu::CallPlace{UINT64_MAX - 1, emu::CallPlace::wholeFrame}, UINT64_MAX);
    const auto run = [&](int count) {
        for (int n = 0; n < count; ++n) {
            if (find)
                find->run(host);
            else if (change)
                change->run(host);
            else
                host.runFrame();
        }
    };
    host.at(0).tap(emu::vkEnd);
    host.at(400).tap(emu::vkNumpad(5));  // the spawn grid
    host.at(800).tap(emu::vkNumpad(5));  // a spawn
    host.at(1600).tap(emu::vkNumpad(0));
    host.at(2000).tap(emu::vkNumpad(2));  // WEAPONS
    host.at(2400).tap(emu::vkNumpad(5));
    run(500);
    EXPECT_EQ(host.world().peds.count(0x100), 1u);
    const std::size_t allocations = lean::allocationCount(), live = lean::liveBytes();
    run(frames);
    EXPECT_TRUE(host.faults().empty());
    return {lean::allocationCount() - allocations, lean::liveBytes() - live};
}

TEST(Walks, TakeNoMoreFromTheHeapThanThePlainFrame) {
    const Heap plain = heapOf({"plain", nullptr, nullptr}, 2000);
    for (const Way& way : {Way{"a find", "no line says this", nullptr},
                           Way{"an ask of a ped's weapons", nullptr, "weapons"},
                           Way{"an ask of a ped's group", nullptr, "group"}}) {
        const Heap walked = heapOf(way, 2000);
        EXPECT_EQ(walked.allocations, plain.allocations) << way.name;
        EXPECT_EQ(walked.grown, plain.grown) << way.name;
    }
}

}  // namespace

// A fixture that loads the plug-in into a fresh emulated host and plays it as a player would.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/menu_screen.h"
#include "host/event_log.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "record/trace.h"
#include "runtime/platform.h"
#include "runtime/script_state.h"

// Names a table-driven case after its `name` field, so a failing case can be rerun alone.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

// The native the emulated game calls `name`. A name it doesn't know throws, which fails the test
// at once: a misspelt name must not make a check pass by matching nothing.
inline const emu::NativeInfo& nativeNamed(std::string_view name) {
    const emu::NativeInfo* native = emu::findNative(name);
    if (native == nullptr)
        throw std::invalid_argument("no native is named \"" + std::string(name) + "\"");
    return *native;
}

// A call's native as tests compare it with a name: a text converts to the native it names, or
// throws as nativeNamed does, so `ElementsAre("hash_key", ...)` and `Contains("draw_rect")` can't
// hold by a misspelling.
struct NativeName {
    const emu::NativeInfo* native;  // null for a hash the host game doesn't know

    NativeName(const emu::NativeInfo* n) : native(n) {}           // NOLINT: implicit by design
    NativeName(const char* name) : native(&nativeNamed(name)) {}  // NOLINT: implicit by design

    const char* text() const { return native != nullptr ? native->name : "unknown"; }
    friend bool operator==(const NativeName& a, const NativeName& b) {
        return a.native == b.native;
    }
    friend std::ostream& operator<<(std::ostream& os, const NativeName& n) {
        return os << n.text();
    }
};

// A key held from the moment a menu opens, and the milliseconds between the menu's key readings.
struct PaceCase {
    const char* name;
    std::int32_t held;  // 0 for none
    std::uint32_t gapMs;
};

class Play : public ::testing::Test {
  protected:
    // Options are read when the host starts; change them first.
    emu::Options options;

    emu::Host& host() {
        if (!host_) host_ = std::make_unique<emu::Host>(options, emu::linkedPlugin(), &trace_);
        return *host_;
    }

    // Every event of the kinds in options.events, from the load on.
    emu::EventLog& trace() {
        host();
        return trace_;
    }

    // Any fault of the plug-in (an unknown native among them) fails the test.
    void TearDown() override {
        if (host_) {
            EXPECT_THAT(host_->faults(), ::testing::IsEmpty());
        }
    }

    // ---- reading the trace

    // The frames at which `vk` was read, in order.
    std::vector<std::uint64_t> readings(std::int32_t vk) {
        std::vector<std::uint64_t> out;
        for (const emu::Event& e : trace().events())
            if (e.kind == emu::EventKind::key && e.vk == vk) out.push_back(e.frame);
        return out;
    }

    // The ticks at which `vk` was read, in order.
    std::vector<std::uint32_t> readingTicks(std::int32_t vk) {
        std::vector<std::uint32_t> out;
        for (const emu::Event& e : trace().events())
            if (e.kind == emu::EventKind::key && e.vk == vk) out.push_back(e.tick);
        return out;
    }

    // The native calls named `name`, in order.
    std::vector<const emu::Event*> calls(std::string_view name) {
        const emu::NativeInfo* native = &nativeNamed(name);
        std::vector<const emu::Event*> out;
        for (const emu::Event* e : trace().natives())
            if (e->native == native) out.push_back(e);
        return out;
    }

    // The natives of the calls made in frame range [from, to).
    std::vector<NativeName> callNames(std::uint64_t from, std::uint64_t to) {
        std::vector<NativeName> out;
        for (const emu::Event* e : trace().natives())
            if (e->frame >= from && e->frame < to) out.emplace_back(e->native);
        return out;
    }

    // The first frame, from `from` on, at which `name` was called; UINT64_MAX when none.
    std::uint64_t firstCall(std::string_view name, std::uint64_t from = 0) {
        const emu::NativeInfo* native = &nativeNamed(name);
        for (const emu::Event* e : trace().natives())
            if (e->frame >= from && e->native == native) return e->frame;
        return UINT64_MAX;
    }

    // The texts of the last frame's lines from the top down: "# " before the title, "> " before
    // the active line, two spaces before the rest.
    std::vector<std::string> shown() { return emu::menuTexts(host().screen()); }

    // Runs until the main menu is on screen, pressing End at `ms`.
    void openMainMenu(std::uint32_t ms = 0) {
        host().at(ms).tap(VK_END);
        host().runUntil(ms + 100);
        ASSERT_FALSE(shown().empty()) << "the main menu did not open";
    }

    // Taps `vk` at `ms` and runs to 400 ms later, so the menus have read it and settled.
    void press(std::int32_t vk, std::uint32_t ms) {
        host().at(ms).tap(vk);
        host().runUntil(ms + 400);
    }

    // ---- walking the menus, a key every 400 ms from the cursor

    std::uint32_t cursor = 0;  // when the next key goes down

    // Taps `vk` `times` times at the cursor, 400 ms apart, running on as each is read.
    void step(std::int32_t vk, int times = 1) {
        for (int i = 0; i < times; ++i, cursor += 400)
            press(vk, cursor);
    }

    // The line of the open menu that shows `caption`, counted from 0 below its title. A caption
    // no line shows throws, which fails the test at once.
    int lineShowing(std::string_view caption) {
        const std::vector<std::string> lines = shown();
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (std::string_view(lines[i]).substr(2) == caption) return static_cast<int>(i) - 1;
        throw std::invalid_argument("no line shows \"" + std::string(caption) + "\" in\n" +
                                    emu::describeMenu(host().screen()));
    }

    // The active line of the open menu, counted from 0 below its title; -1 for none.
    int activeLine() {
        const std::vector<std::string> lines = shown();
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (lines[i].starts_with("> ")) return static_cast<int>(i) - 1;
        return -1;
    }

    // In the open menu, moves to the line that shows `caption` and selects it.
    void choose(std::string_view caption) {
        const int to = lineShowing(caption), from = activeLine();
        step(to > from ? VK_NUMPAD2 : VK_NUMPAD8, std::abs(to - from));
        step(VK_NUMPAD5);
    }

    // Opens the main menu at the cursor, then chooses each of `captions` in turn, each in the
    // menu the one before opened: {"WEAPONS", "PISTOLS"}.
    void enter(const std::vector<std::string_view>& captions) {
        openMainMenu(cursor);
        cursor += 200;
        for (const std::string_view caption : captions)
            choose(caption);
    }

    // Leaves every open menu, and waits out the pause and the guard after the main menu.
    void closeMenus() {
        while (!shown().empty())
            step(VK_NUMPAD0);
        cursor += 2000;
    }

    // Spawns the models under the spawn menu's first `count` cells of its page 1, a cell each,
    // and leaves the spawn menu open on the cell after the last.
    void spawnFirst(int count) {
        enter({"SPAWN"});
        for (int i = 0; i < count; ++i) {
            step(VK_NUMPAD5);
            step(VK_NUMPAD6);
        }
    }

    // The native calls from frame `from` on that act on or ask about the world: neither drawing
    // nor sound.
    std::vector<const emu::Event*> effects(std::uint64_t from = 0) {
        std::vector<const emu::Event*> out;
        for (const emu::Event* e : trace().natives())
            if (e->frame >= from && e->native != nullptr &&
                (e->native->role == emu::Role::acts || e->native->role == emu::Role::asks))
                out.push_back(e);
        return out;
    }

    // effects(from) as people read them: weapon_give(256, 0x1B06D571, 1, false).
    std::vector<std::string> effectTexts(std::uint64_t from = 0) {
        std::vector<std::string> out;
        for (const emu::Event* e : effects(from)) {
            emu::NativeCall call;
            e->view(call);
            out.push_back(emu::callText(call));
        }
        return out;
    }

    // The natives of effects(from).
    std::vector<NativeName> effectNames(std::uint64_t from = 0) {
        std::vector<NativeName> out;
        for (const emu::Event* e : effects(from))
            out.emplace_back(e->native);
        return out;
    }

  private:
    emu::EventLog trace_;
    std::unique_ptr<emu::Host> host_;
};

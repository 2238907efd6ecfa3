// The one list-menu loop that every menu but the spawn grid runs, and the menu sound.
#pragma once

#include <cstdint>
#include <iterator>
#include <type_traits>

#include "runtime/platform.h"
#include "runtime/script_host.h"

struct MenuItem {
    const char* caption;
    const bool* state;    // when set, the line shows " [ON]" or " [OFF]"; null in every table
    const bool* updated;  // unused; null in every table
};

// What makes one list menu: a title, its lines, where it remembers its active line, and what
// selecting a line does. Exactly one of `items` and `bareCaptions` is set; bare captions are
// drawn as stored, item captions through menuLineText.
struct ListMenu {
    const char* title;
    const MenuItem* items;
    const char* const* bareCaptions;
    std::int32_t count;  // 2..11 lines, also the wrap bound
    std::int32_t* line;  // remembered active line, a field of scriptState
    void (*select)(const ListMenu& menu, std::int32_t line);  // after the select sound
};

// Runs `menu` until the player leaves it: draws it every frame, reads the keys at the pace of
// the redraw periods, moves, selects and leaves.
void runListMenu(const ListMenu& menu);

// The one menu sound, for every select, move and leave.
void playNavSound();

// The select action of a menu whose line i does one thing, actions[i], and nothing more.
template <auto& actions>
void runLineAction(const ListMenu& /*menu*/, std::int32_t line) {
    actions[line]();
}

// A menu whose line i does actions[i]. `lines` is a MenuItem table, or a table of captions drawn
// as stored.
template <auto& lines, auto& actions>
constexpr ListMenu actionMenu(const char* title, std::int32_t* line) {
    static_assert(std::size(lines) == std::size(actions), "one action a line");
    constexpr auto count = static_cast<std::int32_t>(std::size(lines));
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(lines[0])>, MenuItem>)
        return {title, lines, nullptr, count, line, runLineAction<actions>};
    else
        return {title, nullptr, lines, count, line, runLineAction<actions>};
}

// One redraw phase: a frame drawn and yielded, again until `period` ms have passed since the
// phase began. At least one frame is drawn, so a period of 0 draws exactly one.
template <typename Draw>
void redrawFor(DWORD period, Draw draw) {
    const DWORD phaseStart = GetTickCount();
    do {
        draw();
        scriptWait(0);
    } while (GetTickCount() - phaseStart < period);
}

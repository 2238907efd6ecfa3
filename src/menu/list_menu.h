// The one list-menu loop that every menu but the spawn grid runs, and the menu sound.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

struct MenuItem {
    const char* caption;
    const bool* state;    // when set, the line shows " [ON]" or " [OFF]"; null in every table
    const bool* updated;  // null in every table; nothing reads or writes it
};

// What makes one list menu: a title, its lines, where it remembers its active line, and what
// selecting a line does. Exactly one of `items` and `bareCaptions` is set; bare captions are
// drawn as stored, item captions through menuLineText.
struct ListMenu {
    const char* title;
    const MenuItem* items;
    const char* const* bareCaptions;
    std::int32_t count;                 // 2..11 lines, also the wrap bound
    std::int32_t* line;                 // remembered active line, a field of scriptState
    void (*select)(std::int32_t line);  // after the select sound
};

// Runs `menu` until the player leaves it: draws it every frame, reads the keys at the pace of
// the redraw periods, moves, selects and leaves.
void runListMenu(const ListMenu& menu);

// The one menu sound, for every select, move and leave.
void playNavSound();

// One line of a menu whose every line does one thing and nothing more.
struct ActionLine {
    const char* caption;
    void (*action)();
};

// The select action of a menu of action lines: the selected line's action.
template <auto& lines>
void runLineAction(std::int32_t line) {
    lines[line].action();
}

// The captions of a table of action lines, as a MenuItem table and as captions drawn as stored.
template <auto& lines>
inline constexpr auto itemsOf = [] {
    std::array<MenuItem, std::size(lines)> items{};
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = MenuItem{lines[i].caption, nullptr, nullptr};
    return items;
}();
template <auto& lines>
inline constexpr auto captionsOf = [] {
    std::array<const char*, std::size(lines)> captions{};
    for (std::size_t i = 0; i < captions.size(); ++i)
        captions[i] = lines[i].caption;
    return captions;
}();

// A menu whose line i shows lines[i].caption through menuLineText and does lines[i].action.
template <auto& lines>
constexpr ListMenu actionMenu(const char* title, std::int32_t* line) {
    constexpr auto count = static_cast<std::int32_t>(std::size(lines));
    return {title, itemsOf<lines>.data(), nullptr, count, line, runLineAction<lines>};
}

// The same, with the captions drawn as stored.
template <auto& lines>
constexpr ListMenu bareActionMenu(const char* title, std::int32_t* line) {
    constexpr auto count = static_cast<std::int32_t>(std::size(lines));
    return {title, nullptr, captionsOf<lines>.data(), count, line, runLineAction<lines>};
}

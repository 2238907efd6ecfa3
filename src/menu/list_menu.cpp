#include "menu/list_menu.h"

#include <cstddef>

#include "menu/menu_line.h"
#include "menu/redraw.h"
#include "runtime/natives.h"
#include "runtime/script.h"

namespace {

constexpr DWORD periodAfterEntryMs = 150;
constexpr DWORD periodAfterMoveMs = 150;
constexpr DWORD periodAfterSelectMs = 200;
constexpr DWORD periodIdleMs = 0;

OwnedString lineText(const ListMenu& menu, std::int32_t i, FrameArena* memory) {
    if (menu.items == nullptr) return OwnedString(menu.bareCaptions[i], memory);
    const MenuItem& item = menu.items[i];
    return menuLineText(OwnedString(item.caption, memory), item.state);
}

// Every list menu's lines stand in one column under its title, the items 36 pixels apart; the
// active one is a pixel wider and stands out by two above and below.
LineStyle itemLine(std::int32_t i) {
    return {.lineWidth = 250,
            .lineHeight = 9,
            .lineTop = static_cast<float>(36 * i + 60),
            .lineLeft = 0,
            .textLeft = 9,
            .rescaleText = true};
}

LineStyle activeLine(std::int32_t i) {
    return {.lineWidth = 251,
            .lineHeight = 11,
            .lineTop = static_cast<float>(36 * i + 56),
            .lineLeft = 0,
            .textLeft = 7,
            .active = true,
            .rescaleText = true};
}

// Title, then every line but the active one from the top, then the active line over its
// neighbours.
void drawListMenu(const ListMenu& menu) {
    // enough for the longest menu's texts; the arena falls back to the heap, never fails
    std::byte buffer[1024];
    FrameArena arena(buffer, sizeof buffer);

    drawMenuLine(OwnedString(menu.title, &arena), menuTitleLine(250));
    const std::int32_t active = *menu.line;
    for (std::int32_t i = 0; i < menu.count; ++i) {
        if (i == active) continue;
        drawMenuLine(lineText(menu, i, &arena), itemLine(i));
    }
    drawMenuLine(lineText(menu, active, &arena), activeLine(active));
}

}  // namespace

void playNavSound() {
    natives::playFrontendSound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0);
}

void runListMenu(const ListMenu& menu) {
    std::int32_t& line = *menu.line;
    DWORD period = periodAfterEntryMs;
    for (;;) {
        redrawFor(period, [&] { drawListMenu(menu); });

        // every key is read before anything is decided
        const bool select = keyDown(VK_NUMPAD5);
        const bool leave = leaveKey();
        const bool up = keyDown(VK_NUMPAD8);
        const bool down = keyDown(VK_NUMPAD2);

        if (select) {
            playNavSound();
            menu.select(line);
            period = periodAfterSelectMs;
        } else if (leave) {
            playNavSound();
            return;
        } else if (up) {
            playNavSound();
            line = line == 0 ? menu.count - 1 : line - 1;
            period = periodAfterMoveMs;
        } else if (down) {
            playNavSound();
            line = line == menu.count - 1 ? 0 : line + 1;
            period = periodAfterMoveMs;
        } else {
            period = periodIdleMs;
        }
    }
}

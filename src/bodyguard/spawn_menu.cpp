// The spawn menu: the ped model catalogue as 69 pages of ten cells in a row. Not a list menu:
// it moves sideways as well, and its keys turn pages.
#include <cstddef>

#include "bodyguard/main_menu.h"
#include "bodyguard/ped_models.h"
#include "bodyguard/spawn.h"
#include "menu/list_menu.h"
#include "menu/menu_line.h"
#include "menu/redraw.h"
#include "runtime/script.h"
#include "runtime/script_state.h"

namespace {

constexpr DWORD periodAfterEntryMs = 150;
constexpr DWORD periodAfterColumnMs = 100;
constexpr DWORD periodAfterPageMs = 200;
constexpr DWORD periodAfterSpawnMs = 200;
constexpr DWORD periodIdleMs = 0;

// The cells stand in a row under the title, 110 pixels apart, at the plain scale even when
// active.
LineStyle cell(std::int32_t column, bool active) {
    return {.lineWidth = 100,
            .lineHeight = 5,
            .lineTop = 200,
            .lineLeft = static_cast<float>(column) * 110.0f + 100.0f,
            .textLeft = 5,
            .active = active};
}

// The title, then the cells from left to right; the active cell is drawn in its place. A row
// without a model gets no cell.
void drawSpawnMenu() {
    std::byte buffer[512];  // the title and ten captions of at most 16 characters
    FrameArena arena(buffer, sizeof buffer);

    char title[32];
    formatCaption(title, "SPAWN BODYGUARD   %d / %d", scriptState.spawnPage + 1, spawnPages);
    drawMenuLine(OwnedString(title, &arena), menuTitleLine(350));

    for (std::int32_t c = 0; c < spawnColumns; ++c) {
        const PedModel& model = pedModelCatalogue[scriptState.spawnPage * spawnColumns + c];
        if (model.modelName[0] == '\0') continue;
        drawMenuLine(OwnedString(model.caption, &arena), cell(c, c == scriptState.spawnColumn));
    }
}

std::int32_t wrapped(std::int32_t value, std::int32_t count) {
    return value < 0 ? count - 1 : value == count ? 0 : value;
}

}  // namespace

void runSpawnMenu() {
    std::int32_t& page = scriptState.spawnPage;
    std::int32_t& column = scriptState.spawnColumn;
    DWORD period = periodAfterEntryMs;
    for (;;) {
        redrawFor(period, drawSpawnMenu);

        // every key is read before anything is decided
        const bool spawn = keyDown(VK_NUMPAD5);
        const bool leave = leaveKey();
        const bool pageUp = keyDown(VK_NUMPAD8);
        const bool pageDown = keyDown(VK_NUMPAD2);
        const bool right = keyDown(VK_NUMPAD6);
        const bool left = keyDown(VK_NUMPAD4);

        // sideways before paging; the column never carries over to another page
        if (spawn) {
            playNavSound();
            period = spawnBodyguard() ? periodAfterSpawnMs : periodIdleMs;
        } else if (leave) {
            playNavSound();
            return;
        } else if (right || left) {
            playNavSound();
            column = wrapped(column + (right ? 1 : -1), spawnColumns);
            period = periodAfterColumnMs;
        } else if (pageUp || pageDown) {
            playNavSound();
            page = wrapped(page + (pageUp ? -1 : 1), spawnPages);
            period = periodAfterPageMs;
        } else {
            period = periodIdleMs;
        }
    }
}

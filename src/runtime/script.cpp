#include "runtime/script.h"

#include "bodyguard/main_menu.h"
#include "runtime/script_host.h"
#include "runtime/script_state.h"

namespace {

constexpr DWORD hotKeyGuardMs = 1000;
constexpr DWORD pauseAfterMenuMs = 1000;

// Tick arithmetic is elapsed time throughout (later - earlier, unsigned), which stays right
// across the wrap of the 32-bit count.
bool guardPassed(DWORD now) {
    return now - scriptState.menuKeyTick > hotKeyGuardMs;
}

}  // namespace

bool keyDown(int vKey) {
    return (GetAsyncKeyState(vKey) & 0x8000) != 0;
}

bool menuHotKey() {
    return guardPassed(GetTickCount()) && keyDown(VK_END);
}

bool leaveKey() {
    return keyDown(VK_NUMPAD0) || menuHotKey() || keyDown(VK_BACK);
}

void scriptMain() {
    scriptLoop();
}

void scriptLoop() {
    scriptState.mainMenuIndex = 0;
    for (;;) {
        if (menuHotKey()) {
            scriptState.menuKeyTick = GetTickCount();
            runMainMenu();

            // nothing is drawn while End is ignored after the menu
            const DWORD pauseStart = GetTickCount();
            while (GetTickCount() - pauseStart < pauseAfterMenuMs)
                scriptWait(0);
            scriptState.menuKeyTick = GetTickCount();
        }
        scriptWait(0);
    }
}

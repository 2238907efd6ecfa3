// The script: its entry, its endless per-frame loop, and the key tests every menu shares.
#pragma once

#include "runtime/platform.h"

// The script entry handed to the host; runs scriptLoop and never returns.
void scriptMain();

// Watches the End hot-key once per frame and opens the main menu. Never returns.
void scriptLoop();

// True while `vKey` is held: bit 15 of GetAsyncKeyState. The pressed-since-last-query bit is
// deliberately ignored.
bool keyDown(int vKey);

// The menu hot-key: End counts only once more than 1000 ms have passed since menuKeyTick, and is
// read only then. Opens the main menu from the loop and leaves any open menu.
bool menuHotKey();

// A menu's leave keys: NUMPAD0, then the menu hot-key, then Backspace, each read only while the
// ones before it are up.
bool leaveKey();

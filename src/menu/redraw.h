// The redraw phase both menu loops share: the list menus' and the spawn grid's.
#pragma once

#include "runtime/platform.h"
#include "runtime/script_host.h"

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

// The one state record: everything of the plug-in that outlives a frame.
#pragma once

#include <cstdint>

#include "runtime/platform.h"

struct ScriptState {
    // ---- bodyguard and group; opaque handles of the host game, never checked
    std::int32_t currentBodyguard;  // ped of the latest successful spawn
    std::int32_t playerGroup;       // refreshed at every spawn attempt
    std::uint32_t modelHash;        // model of the latest spawn attempt
    std::int32_t bodyguardBlip;     // blip of the latest ADD BLIP

    // ---- time
    DWORD menuKeyTick;  // when End last opened the main menu, or the pause after it ended

    // ---- remembered lines, each within 0..(its menu's item count - 1)
    std::int32_t mainMenuIndex;
    std::int32_t spawnPage;    // 0..68
    std::int32_t spawnColumn;  // 0..9
    std::int32_t weaponsMenuIndex;
    std::int32_t pistolsMenuIndex;
    std::int32_t meleeWeaponsMenuIndex;
    std::int32_t thrownWeaponsMenuIndex;
    std::int32_t smgMenuIndex;
    std::int32_t shotgunsMenuIndex;
    std::int32_t assaultRiflesMenuIndex;
    std::int32_t heavyWeaponsMenuIndex;
    std::int32_t miscWeaponsMenuIndex;
    std::int32_t lightMachineGunsMenuIndex;
    std::int32_t sniperRiflesMenuIndex;
    std::int32_t formationMenuIndex;
    std::int32_t appearanceMenuIndex;
    std::int32_t miscOptionsMenuIndex;
};

// Zero when the library is loaded, and kept for as long as it stays loaded: the plug-in never
// frees, resets or saves it. A host that links the plug-in in, rather than loading it as a
// library, zeroes it before every load after the first (retinueFreshLoad), as a fresh load would.
extern ScriptState scriptState;

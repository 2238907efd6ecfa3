// The spawn procedure: a ped of the chosen catalogue model, put beside the player and made a
// member of the player's group.
#pragma once

#include "runtime/handles.h"

// Spawns the model under the spawn menu's active cell. False when a model check refused it;
// true once a ped has been created, whatever handle the host gave it.
bool spawnBodyguard();

// The create-ped native for a bodyguard: ped type 26, heading 0.
Ped createBodyguardPed(Hash model, float x, float y, float z);

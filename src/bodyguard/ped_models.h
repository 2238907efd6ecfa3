// The ped model catalogue: two parallel constant tables, a model name and its caption a row.
#pragma once

inline constexpr int pedModelCount = 690;
inline constexpr int spawnColumns = 10;
inline constexpr int spawnPages = pedModelCount / spawnColumns;

// The model's name in the host game (its hash names the model), or "" for a blank row.
extern const char* const pedModelNames[pedModelCount];
// What the spawn menu cell shows.
extern const char* const pedModelCaptions[pedModelCount];

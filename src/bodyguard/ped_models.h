// The ped model catalogue: a model name and its caption a row.
#pragma once

inline constexpr int pedModelCount = 690;
inline constexpr int spawnColumns = 10;
inline constexpr int spawnPages = pedModelCount / spawnColumns;

struct PedModel {
    const char* modelName;  // its hash names the model in the host game; "" for a blank row
    const char* caption;    // what the spawn menu cell shows
};

// 69 pages of ten: row = page * 10 + column.
extern const PedModel pedModelCatalogue[pedModelCount];

// How the host game answers where it should never answer so: the options that show the plug-in
// lives through bad answers.
#pragma once

#include <cstdint>
#include <optional>

namespace emu {

// Answers the host game should never give, to show the plug-in lives through them.
struct HostileAnswers {
    std::optional<std::int32_t> lineCount;   // the line count answers this, not 1
    std::optional<float> characterHeight;    // the character height answers this
    std::optional<std::int32_t> createdPed;  // create-ped answers this and makes no ped
    std::optional<std::int32_t> addedBlip;   // add-blip answers this and makes no blip
    bool flakyModelChecks = false;           // the model checks say no at every third call
};

}  // namespace emu

#include "invariants.h"

#include <cstring>

#include "game/keys.h"
#include "game/menu_screen.h"
#include "runtime/script_state.h"

namespace {

struct Range {
    const char* name;
    const std::int32_t* field;
    std::int32_t count;
};

const Range ranges[] = {
    {"mainMenuIndex", &scriptState.mainMenuIndex, 7},
    {"spawnPage", &scriptState.spawnPage, 69},
    {"spawnColumn", &scriptState.spawnColumn, 10},
    {"weaponsMenuIndex", &scriptState.weaponsMenuIndex, 11},
    {"pistolsMenuIndex", &scriptState.pistolsMenuIndex, 9},
    {"meleeWeaponsMenuIndex", &scriptState.meleeWeaponsMenuIndex, 9},
    {"thrownWeaponsMenuIndex", &scriptState.thrownWeaponsMenuIndex, 6},
    {"smgMenuIndex", &scriptState.smgMenuIndex, 4},
    {"shotgunsMenuIndex", &scriptState.shotgunsMenuIndex, 6},
    {"assaultRiflesMenuIndex", &scriptState.assaultRiflesMenuIndex, 5},
    {"heavyWeaponsMenuIndex", &scriptState.heavyWeaponsMenuIndex, 6},
    {"miscWeaponsMenuIndex", &scriptState.miscWeaponsMenuIndex, 6},
    {"lightMachineGunsMenuIndex", &scriptState.lightMachineGunsMenuIndex, 2},
    {"sniperRiflesMenuIndex", &scriptState.sniperRiflesMenuIndex, 3},
    {"formationMenuIndex", &scriptState.formationMenuIndex, 4},
    {"appearanceMenuIndex", &scriptState.appearanceMenuIndex, 4},
    {"miscOptionsMenuIndex", &scriptState.miscOptionsMenuIndex, 4},
};

}  // namespace

std::string FrameInvariants::check(const emu::Host& host, const emu::EventLog& trace) {
    if (!host.faults().empty()) return "fault: " + host.faults().front();

    for (const Range& r : ranges)
        if (*r.field < 0 || *r.field >= r.count)
            return std::string(r.name) + " = " + std::to_string(*r.field) + " is out of range";

    // the frame just run is the last one in the trace
    const std::uint64_t frame = host.frame() - 1;
    int sounds = 0, readings = 0;
    std::uint32_t readingTick = 0;
    for (auto e = trace.events().rbegin(); e != trace.events().rend() && e->frame == frame; ++e) {
        if (e->kind == emu::EventKind::key && e->vk == emu::vkNumpad(5)) {
            ++readings;
            readingTick = e->tick;
        }
        if (e->kind == emu::EventKind::native && std::strcmp(e->name(), "frontend_sound") == 0)
            ++sounds;
    }
    if (sounds > 1) return std::to_string(sounds) + " sounds in one frame";
    if (readings > 1) return "the keys were read " + std::to_string(readings) + " times in a frame";

    if (readings == 1) {
        // after an action the keys rest at least 100 ms (a sideways step in the spawn grid)
        if (readBefore_ && lastReadingActed_ && readingTick - lastReadingTick_ < 100)
            return "the keys were read " + std::to_string(readingTick - lastReadingTick_) +
                   " ms after an action";
        readBefore_ = true;
        lastReadingTick_ = readingTick;
        lastReadingActed_ = sounds == 1;
    }

    // only the innermost menu is drawn: one title at most, and one active line with it
    int titles = 0;
    for (const emu::ScreenLine& line : emu::menuLines(host.screen()))
        titles += line.title ? 1 : 0;
    if (titles > 1) return std::to_string(titles) + " menus drawn in one frame";
    return "";
}

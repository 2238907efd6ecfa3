/*
 * Follows the plug-in's script one frame at a time and reports the first rule a frame breaks.
 * record() collects the frame's key reads and counts its native calls and sounds; check() then
 * holds them, with the drawn screen, against a state machine whose ticks and period say when keys
 * may be read. What one reading decides sets the mode and period for the frames after it. check()
 * has to run once after every frame, since it also empties the tallies.
 */
#include "invariants.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "bodyguard/ped_models.h"
#include "game/keys.h"
#include "game/menu_screen.h"
#include "menu_tables.h"
#include "runtime/script_state.h"

namespace {

struct Range {
    std::string name;
    const std::int32_t* field;
    std::int32_t count;
};

// Every remembered line and the count it stays below: each list menu's, from its table, and the
// spawn grid's page and column.
const std::vector<Range> ranges = [] {
    std::vector<Range> out = {{"spawnPage", &scriptState.spawnPage, spawnPages},
                              {"spawnColumn", &scriptState.spawnColumn, spawnColumns}};
    for (const ListMenu* menu : listMenus())
        out.push_back({std::string(menu->title) + "'s line", menu->line, menu->count});
    return out;
}();

const std::string_view mainMenuTitle = mainMenu.title;
constexpr std::string_view spawnGrid = "SPAWN BODYGUARD";  // its title goes on with the page

constexpr std::uint32_t hotKeyGuardMs = 1000;
constexpr std::uint32_t pauseMs = 1000;
constexpr std::uint32_t entryMs = 150;
constexpr std::uint32_t listMoveMs = 150;
constexpr std::uint32_t selectMs = 200;
constexpr std::uint32_t sidewaysMs = 100;
constexpr std::uint32_t pageMs = 200;
constexpr std::uint32_t spawnMs = 200;

// The menu a title belongs to: the spawn grid by the start of its title, every other by its own.
std::string menuOf(const std::string& title) {
    // Cutting the page off keeps a page turn from looking like a change of menu when
    // checkReading() compares titles.
    return title.starts_with(spawnGrid) ? std::string(spawnGrid) : title;
}

std::string ms(std::uint32_t v) {
    return std::to_string(v) + " ms";
}

}  // namespace

FrameInvariants::FrameInvariants() : sound_(emu::findNative("frontend_sound")) {
    if (sound_ == nullptr) throw std::logic_error("the host game has no frontend_sound");
    keys_.reserve(16);
}

void FrameInvariants::record(const emu::EventView& event) {
    if (event.kind == emu::EventKind::key) {
        keys_.push_back(KeyRead{event.vk, event.down});
    } else if (event.kind == emu::EventKind::native) {
        ++natives_;
        if (event.call->native == sound_) ++sounds_;
    }
}

int FrameInvariants::read(std::int32_t vk) const {
    int state = 0;
    for (const KeyRead& k : keys_) {
        if (k.vk != vk) continue;
        // A second read gives -1, which a test for <= 0 treats like a missing read and a test for
        // 2 treats as not down.
        if (state != 0) return -1;
        state = k.down ? 2 : 1;
    }
    return state;
}

std::string FrameInvariants::check(const emu::Host& host) {
    const std::uint32_t tick = host.tick() - host.options().frameMs;  // the frame just run
    std::string menu;
    bool drew = false;
    // The rules sit in a lambda so that an early return still reaches the clean-up below. A broken
    // rule may return before mode_ and period_ have followed the script, so a break in a later
    // frame may be no more than its echo.
    std::string broken = [&]() -> std::string {
        if (!host.faults().empty()) return "fault: " + host.faults().front();

        for (const Range& r : ranges)
            if (*r.field < 0 || *r.field >= r.count)
                return std::string(r.name) + " = " + std::to_string(*r.field) + " is out of range";

        // only the innermost menu is drawn: one title, with its lines
        int titles = 0;
        for (const emu::ScreenLine& line : emu::menuLines(host.screen())) {
            if (!line.title) continue;
            ++titles;
            menu = menuOf(line.text);
        }
        drew = !host.screen().draws.empty();
        if (titles > 1) return std::to_string(titles) + " menus drawn in one frame";
        if (drew && titles == 0) return "lines drawn without a title";
        if (sounds_ > 1) return std::to_string(sounds_) + " sounds in one frame";

        switch (mode_) {
            case Mode::game:
                return checkGame(tick, drew, menu);
            case Mode::menu:
                return checkMenu(tick, drew, menu);
            case Mode::loading:
                if (!keys_.empty()) return "a key was read while a model loaded";
                if (sounds_ != 0) return "a sound while a model loaded";
                // The wait has no limit: a model that never loads keeps the mode here. The 200 ms
                // start at the frame that draws again, not at the one that selected the spawn.
                if (drew) {
                    if (menu != spawnGrid) return "the spawn ended in " + menu;
                    mode_ = Mode::menu;
                    phaseTick_ = tick;
                    period_ = spawnMs;
                }
                return "";
            case Mode::pause:
                if (!keys_.empty() || natives_ != 0)
                    return "a key read or a native called " + ms(tick - phaseTick_) +
                           " into the pause after the menu";
                // The frame that ends the pause has to be silent too, and it becomes the stamp the
                // guard counts from. Left at tick 5000, with a frame landing on 6008, the stamp is
                // 6008 and End is first due after 7008.
                if (tick - phaseTick_ >= pauseMs) {
                    mode_ = Mode::game;
                    menuKeyTick_ = tick;
                }
                return "";
        }
        return "";
    }();
    // Updated last, because the checks above compare this frame's title with the one before. A
    // frame that draws nothing leaves it alone, so it still names the grid during a load.
    if (drew) menu_ = menu;
    keys_.clear();
    sounds_ = 0;
    natives_ = 0;
    return broken;
}

std::string FrameInvariants::checkGame(std::uint32_t tick, bool drew, const std::string& menu) {
    // Unsigned subtraction stays right when the tick wraps. At exactly 1000 ms End must still go
    // unread; at 1001 it is due.
    const std::uint32_t since = tick - menuKeyTick_;
    if (sounds_ != 0) return "a sound in the game";
    if (since <= hotKeyGuardMs) {
        if (!keys_.empty()) return "a key was read " + ms(since) + " after the menu key's stamp";
        if (natives_ != 0) return "a native called in the game";
        return "";
    }
    if (keys_.size() != 1 || keys_[0].vk != emu::vkEnd)
        return "End was not read, alone, " + ms(since) + " after the menu key's stamp";
    if (!keys_[0].down) {
        if (natives_ != 0) return "a native called in the game";
        return "";
    }
    if (!drew || menu != mainMenuTitle) return "End down did not open the main menu";
    mode_ = Mode::menu;
    // Two clocks start together: opened at tick 3000, the menu reads its keys from 3150, but End
    // joins them only after 4000.
    menuKeyTick_ = tick;
    phaseTick_ = tick;
    period_ = entryMs;
    return "";
}

std::string FrameInvariants::checkMenu(std::uint32_t tick, bool drew, const std::string& menu) {
    const std::uint32_t since = tick - phaseTick_;
    // A frame need not land on the period's end: with frames 16 ms apart, a 150 ms period must
    // stay silent at 144 and be read at 160. A period of 0 makes the very next frame a reading.
    if (since >= period_) return checkReading(tick, drew, menu);
    if (!keys_.empty())
        return "the keys were read " + ms(since) + " into a period of " + ms(period_) + " in " +
               menu_;
    if (sounds_ != 0) return "a sound without a key reading";
    if (!drew || menu != menu_)
        return menu_ + " was not drawn " + ms(since) + " into its period of " + ms(period_);
    return "";
}

// The frame at which the period is over reads the keys, and what they say starts the next.
std::string FrameInvariants::checkReading(std::uint32_t tick, bool drew, const std::string& menu) {
    const bool grid = menu_ == spawnGrid;
    std::vector<std::int32_t> decided = {emu::vkNumpad(5), emu::vkNumpad(0), emu::vkNumpad(8),
                                         emu::vkNumpad(2)};
    if (grid) decided.insert(decided.end(), {emu::vkNumpad(6), emu::vkNumpad(4)});
    std::size_t reads = 0;
    for (const std::int32_t vk : decided) {
        if (read(vk) <= 0)
            return emu::keyName(vk) + " was not read once at a reading of " + menu_ + ", " +
                   ms(tick - phaseTick_) + " into its period of " + ms(period_);
        ++reads;
    }

    // End leaves only under the guard, and isn't asked once NUMPAD0 has decided
    const bool numpad0 = read(emu::vkNumpad(0)) == 2;
    const bool endDue = !numpad0 && tick - menuKeyTick_ > hotKeyGuardMs;
    const int end = read(emu::vkEnd);
    if (end < 0 || (end != 0) != endDue)
        return std::string("End was ") + (end != 0 ? "" : "not ") + "read " +
               ms(tick - menuKeyTick_) + " after the main menu opened" +
               (numpad0 ? ", NUMPAD0 down" : "");
    const int back = read(emu::vkBack);
    // BACK may go unread once NUMPAD0 or End has decided to leave, but a single read is accepted
    // then as well.
    if (back < 0 || (back == 0 && !numpad0 && end != 2))
        return "BACK was not read once when it could decide";
    reads += (end != 0 ? 1 : 0) + (back != 0 ? 1 : 0);
    // The keys counted were read exactly once, so a surplus means another key. A list with End and
    // BACK both read gives 4 + 1 + 1 = 6 reads; a seventh, such as NUMPAD6, breaks the rule.
    if (reads != keys_.size()) return "a key the menu has no use for was read";

    // the first rule that applies wins
    const bool select = read(emu::vkNumpad(5)) == 2;
    // Each flag shuts out those after it, so one sound is due however many keys are down: NUMPAD5
    // with NUMPAD0 is a selection, not a leave.
    const bool leave = !select && (numpad0 || end == 2 || back == 2);
    const bool sideways =
        !select && !leave && grid && (read(emu::vkNumpad(6)) == 2 || read(emu::vkNumpad(4)) == 2);
    const bool move = !select && !leave && !sideways &&
                      (read(emu::vkNumpad(8)) == 2 || read(emu::vkNumpad(2)) == 2);
    const bool acted = select || leave || sideways || move;
    if (sounds_ != (acted ? 1 : 0))
        return std::to_string(sounds_) + " sounds at a reading " + (acted ? "that acted" : "");

    phaseTick_ = tick;
    // A selection in the grid that draws nothing is taken as a spawn under way; one that draws is
    // taken below as refused.
    if (select && grid && !drew) {
        mode_ = Mode::loading;  // spawned: the grid draws again once the model is released
        return "";
    }
    if (leave && menu_ == mainMenuTitle) {
        if (drew) return "the main menu was drawn after it was left";
        mode_ = Mode::pause;
        return "";
    }
    if (!drew) return menu_ + " drew nothing after a reading";
    if (leave) {
        if (menu == menu_) return menu_ + " was drawn after it was left";
        period_ = selectMs;  // the menu it returned to had selected it
    } else if (select && grid) {
        if (menu != menu_) return "a refused spawn left the spawn grid";
        period_ = 0;  // the game refused the model: nothing waited
    } else if (select) {
        period_ = menu == menu_ ? selectMs : entryMs;  // acted at once, or opened a menu
    } else {
        if (menu != menu_) return menu_ + " gave way to " + menu + " without a selection";
        // A move at tick 4000 puts the next reading at 4150 in a list and 4200 in the grid, a
        // sideways step at 4100; with no key down it is the next frame.
        period_ = sideways ? sidewaysMs : move ? (grid ? pageMs : listMoveMs) : 0;
    }
    return "";
}

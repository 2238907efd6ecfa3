// What must hold after every frame, however the keys are mashed and however the host behaves:
// checked by the key storms and the fuzzer alike.
//
// Besides the frame's own rules (no fault, every remembered line in range, one menu drawn at a
// time, one sound per action), it follows the script through its states as the trace shows them
// and holds each timing rule to the millisecond:
//   - in the game, End is read at every frame more than 1000 ms after the menu key's stamp, and
//     at no other; read down, it opens the main menu in the same frame;
//   - a menu reads its keys at the first frame at which its period has passed since the frame
//     that began it, and at no frame before: 150 ms on entry and after a move in a list, 200 ms
//     after a selection, 100 ms after a sideways step in the spawn grid, 200 ms after a page turn
//     and after a spawn's model is released, one frame when no key was down;
//   - End is read in a menu once more than 1000 ms have passed since the main menu opened,
//     unless NUMPAD0 is down;
//   - after the main menu, nothing is read or drawn until 1000 ms have passed; the menu key is
//     stamped then, and the guard counts from the stamp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/events.h"
#include "host/host.h"

class FrameInvariants final : public emu::EventSink {
  public:
    // The kinds of event it must be given: attach it to the host with at least these.
    static constexpr std::uint32_t events =
        emu::eventBit(emu::EventKind::key) | emu::eventBit(emu::EventKind::native);

    FrameInvariants();

    void record(const emu::EventView& event) override;

    // Checks the frame just run, from the events it was given during it and the host's state
    // after it. Returns the first invariant it breaks, or "" when all hold.
    std::string check(const emu::Host& host);

  private:
    enum class Mode : std::uint8_t {
        game,     // the script loop: End is read once the guard has passed
        menu,     // a menu is drawn every frame and reads its keys when its period is over
        loading,  // a spawn waits for its model and draws nothing until it is released
        pause,    // the main menu was left: nothing is read or drawn for 1000 ms
    };
    struct KeyRead {
        std::int32_t vk;
        bool down;
    };

    std::string checkGame(std::uint32_t tick, bool drew, const std::string& menu);
    std::string checkMenu(std::uint32_t tick, bool drew, const std::string& menu);
    std::string checkReading(std::uint32_t tick, bool drew, const std::string& menu);
    // The frame's reading of `vk`: 0 not read, 1 read up, 2 read down; -1 read more than once.
    int read(std::int32_t vk) const;

    const emu::NativeInfo* sound_;
    // this frame's events
    std::vector<KeyRead> keys_;
    int sounds_ = 0;
    int natives_ = 0;

    Mode mode_ = Mode::game;
    std::uint32_t menuKeyTick_ = 0;  // as the plug-in stamps it; 0 when it is loaded
    std::uint32_t phaseTick_ = 0;    // menu: the period began then; pause: the menu was left
    std::uint32_t period_ = 0;       // menu
    std::string menu_;               // the menu drawn last, by its title
};

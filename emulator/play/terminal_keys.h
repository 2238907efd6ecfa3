// What a terminal sends, as the game keys of interactive play: digits, whether from the keypad
// with NumLock or the top row, are NUMPAD0 to NUMPAD9; the arrows are NUMPAD8/2/4/6 and Enter
// is NUMPAD5; End and Backspace are themselves; F10 and Ctrl-C quit.
//
// Curses turns the sequences that the terminal's description lists into key codes. The rest
// come byte by byte and are read here: a keypad in application mode (ESC O p to ESC O y), and
// the keys of a terminal that sends other sequences than its description says (End as
// ESC [ 4 ~ where the description has ESC O F).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace emu {

class TerminalKeys {
  public:
    static constexpr int quit = -1;

    // Asks curses, once it has the terminal's description, which key codes it gives the
    // keypad's keys and End under names of the description's own.
    void learnFromTerminal();

    // The game key of one key code or byte from curses; 0 for none yet, or quit.
    int feed(int ch);

  private:
    enum class State : std::uint8_t { none, escape, ss3, csi };

    void learn(const std::string& sequence, int vk);

    State state_ = State::none;
    std::string params_;                       // of ESC [
    std::vector<std::pair<int, int>> learnt_;  // key code, game key
};

}  // namespace emu

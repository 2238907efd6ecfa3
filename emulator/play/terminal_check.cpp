/*
 * Looks the terminal up in terminfo, then asks for its cursor movement string; either failure
 * becomes a message.
 */
#include "play/terminal_check.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace emu {

std::string terminalUnfit(const char* term) {
    const std::string name = term != nullptr ? term : "";
    if (name.empty()) return "TERM is not set, so the terminal is not known";
    int error = 0;
    // Given a null error pointer, setupterm would print its own message and exit the program.
    if (setupterm(name.c_str(), STDOUT_FILENO, &error) != OK)
        return "TERM=" + name + (error == 1 ? " prints on paper" : " names no terminal known here");
    char* move = tigetstr("cup");
    // An absent capability gives null, a name that is no string capability -1.
    const bool moves = move != nullptr && move != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!moves)
        return "TERM=" + name + " can't move the cursor, and play draws all over the screen";
    return "";
}

}  // namespace emu

#include "play/terminal_keys.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include "game/keys.h"

namespace emu {

namespace {

struct KeyOf {
    int code;
    int vk;
};

// The keys curses names, and the bytes that stand for themselves.
constexpr KeyOf namedKeys[] = {
    {KEY_UP, vkNumpad(8)},
    {KEY_DOWN, vkNumpad(2)},
    {KEY_LEFT, vkNumpad(4)},
    {KEY_RIGHT, vkNumpad(6)},
    {'\n', vkNumpad(5)},
    {'\r', vkNumpad(5)},
    {KEY_ENTER, vkNumpad(5)},
    {KEY_B2, vkNumpad(5)},  // the keypad's middle key, NumLock off
    {KEY_A1, vkNumpad(7)},  // the keypad's corners in application mode
    {KEY_A3, vkNumpad(9)},
    {KEY_C1, vkNumpad(1)},
    {KEY_C3, vkNumpad(3)},
    {KEY_END, vkEnd},
    {KEY_BACKSPACE, vkBack},
    {127, vkBack},
    {8, vkBack},
    {3, TerminalKeys::quit},  // Ctrl-C, as raw mode delivers it
    {KEY_F(10), TerminalKeys::quit},
};

// The last byte of ESC O x and ESC [ x.
constexpr KeyOf finalBytes[] = {
    {'A', vkNumpad(8)}, {'B', vkNumpad(2)}, {'C', vkNumpad(6)}, {'D', vkNumpad(4)},
    {'E', vkNumpad(5)}, {'M', vkNumpad(5)}, {'F', vkEnd},
};

template <std::size_t N>
int keyOf(const KeyOf (&keys)[N], int code) {
    for (const KeyOf& k : keys)
        if (k.code == code) return k.vk;
    return 0;
}

}  // namespace

void TerminalKeys::learnFromTerminal() {
    for (int d = 0; d <= 9; ++d)
        learn(std::string("\033O") + static_cast<char>('p' + d), vkNumpad(d));
    learn("\033OM", vkNumpad(5));
    for (const char* end : {"\033[4~", "\033[8~", "\033OF", "\033[F"})
        learn(end, vkEnd);
}

void TerminalKeys::learn(const std::string& sequence, int vk) {
    const int code = key_defined(sequence.c_str());
    if (code > 0) learnt_.emplace_back(code, vk);
}

int TerminalKeys::feed(int ch) {
    for (const auto& [code, vk] : learnt_)
        if (ch == code) return vk;
    switch (state_) {
        case State::escape:
            state_ = ch == 'O' ? State::ss3 : ch == '[' ? State::csi : State::none;
            params_.clear();
            if (state_ != State::none) return 0;
            break;  // a lone ESC: the key after it is itself
        case State::ss3:
            state_ = State::none;
            return ch >= 'p' && ch <= 'y' ? vkNumpad(ch - 'p') : keyOf(finalBytes, ch);
        case State::csi:
            if (ch >= 0x30 && ch <= 0x3f && params_.size() < 8) {
                params_ += static_cast<char>(ch);
                return 0;
            }
            state_ = State::none;
            if (ch != '~') return keyOf(finalBytes, ch);
            return params_ == "4" || params_ == "8" ? vkEnd : params_ == "21" ? quit : 0;
        case State::none:
            break;
    }
    if (ch == 27) {
        state_ = State::escape;
        return 0;
    }
    if (ch >= '0' && ch <= '9') return vkNumpad(ch - '0');
    return keyOf(namedKeys, ch);
}

}  // namespace emu

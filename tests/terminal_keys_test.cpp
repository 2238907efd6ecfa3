// What a terminal sends, as the game's keys of play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "play.h"
#include "play/terminal_keys.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace {

// Feeds curses key codes and raw bytes, one at a time, through a terminal key decoder and compares
// the game keys that come out with a table. Each case gets a fresh decoder, but within a case the
// decoder's state carries over, so an escape sequence may span several entries of `sent`. The
// whole lists are compared, so an extra, missing or reordered key fails the case.
struct KeysCase {
    const char* name;
    std::vector<int> sent;      // key codes and bytes, as curses gives them
    std::vector<int> expected;  // the game keys they make, in order
};

class Keys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(Keys, AreTheGameKeysOfPlay) {
    emu::TerminalKeys keys;
    std::vector<int> made;
    // Zero means no key yet or none at all: esc, 'O', 'p' takes three feeds and adds one entry,
    // VK_NUMPAD0.
    for (const int ch : GetParam().sent)
        if (const int vk = keys.feed(ch); vk != 0) made.push_back(vk);
    EXPECT_EQ(made, GetParam().expected);
}

// `quit` goes through the same nonzero filter and list as the VK codes.
constexpr int esc = 27, quit = emu::TerminalKeys::quit;

// Dropped sequences must be swallowed whole: were esc [ 1 5 ~ to leak its digits, keypad 1 and 5
// would show up in `made`. The closing '2' checks that plain keys still work after a dropped
// sequence.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(KeysCase{"Digits", {'0', '5', '9'}, {VK_NUMPAD0, VK_NUMPAD5, VK_NUMPAD0 + 9}},
                      KeysCase{"Arrows",
                               {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT},
                               {VK_NUMPAD8, VK_NUMPAD2, VK_NUMPAD4, VK_NUMPAD6}},
                      KeysCase{
                          "Enter", {'\r', '\n', KEY_ENTER}, {VK_NUMPAD5, VK_NUMPAD5, VK_NUMPAD5}},
                      KeysCase{"ApplicationKeypad",
                               {esc, 'O', 'p', esc, 'O', 'r', esc, 'O', 'y', esc, 'O', 'M'},
                               {VK_NUMPAD0, VK_NUMPAD2, VK_NUMPAD0 + 9, VK_NUMPAD5}},
                      KeysCase{"EndAsAnyTerminalSendsIt",
                               {KEY_END, esc, '[', '4', '~', esc, '[', 'F', esc, 'O', 'F'},
                               {VK_END, VK_END, VK_END, VK_END}},
                      KeysCase{"Backspace", {KEY_BACKSPACE, 127, 8}, {VK_BACK, VK_BACK, VK_BACK}},
                      KeysCase{"Quit", {3, KEY_F(10), esc, '[', '2', '1', '~'}, {quit, quit, quit}},
                      KeysCase{"LoneEscapeThenAKey", {esc, '2'}, {VK_NUMPAD2}},
                      KeysCase{"OtherKeysAndSequencesAreDropped",
                               {'a', KEY_F(5), esc, '[', '1', '5', '~', esc, 'O', 'P', '2'},
                               {VK_NUMPAD2}}),
    CaseName());

}  // namespace

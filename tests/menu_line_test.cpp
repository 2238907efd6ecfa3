// The pure pieces of a menu line: its text, and captions formatted into 32 bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menu/menu_line.h"

namespace {

// Checks menuLineText and formatCaption as plain functions, with no menu running: a table of
// captions and states for the first, and a fitting and an overlong text for the second.
struct LineTextCase {
    const char* caption;
    int state;  // -1: no state pointer, else the flag
    const char* expected;
};

class LineText : public ::testing::TestWithParam<LineTextCase> {};

TEST_P(LineText, PadsTo18AndAddsTheStateSuffix) {
    const bool flag = GetParam().state == 1;
    // Passes the flag's address, so null (no suffix) stays distinct from false ([OFF]).
    const OwnedString text =
        menuLineText(OwnedString(GetParam().caption), GetParam().state < 0 ? nullptr : &flag);
    EXPECT_EQ(text, GetParam().expected);
}

// MISC gets 14 spaces to reach 18, then a suffix with its own leading space; the 22-character
// dagger is neither padded nor cut.
INSTANTIATE_TEST_SUITE_P(
    Table, LineText,
    ::testing::Values(LineTextCase{"MISC", -1, "MISC              "},
                      LineTextCase{"", -1, "                  "},
                      LineTextCase{"SEVENTEEN CHARS..", -1, "SEVENTEEN CHARS.. "},
                      LineTextCase{"EIGHTEEN CHARACTER", -1, "EIGHTEEN CHARACTER"},
                      LineTextCase{"ANTIQUE CAVALRY DAGGER", -1, "ANTIQUE CAVALRY DAGGER"},
                      LineTextCase{"MISC", 1, "MISC               [ON]"},
                      LineTextCase{"MISC", 0, "MISC               [OFF]"},
                      LineTextCase{"ANTIQUE CAVALRY DAGGER", 1, "ANTIQUE CAVALRY DAGGER [ON]"}));

TEST(FormatCaption, FormatsTheSpawnTitle) {
    char buffer[32];
    formatCaption(buffer, "SPAWN BODYGUARD   %d / %d", 69, 69);
    EXPECT_STREQ(buffer, "SPAWN BODYGUARD   69 / 69");
}

TEST(FormatCaption, CutsLongOutputAt31CharactersAndStaysTerminated) {
    char buffer[32 + 8];
    // The 8 bytes after the first 32 are a guard, filled so that a stray write shows.
    std::memset(buffer, 'x', sizeof buffer);
    char(&caption)[32] = *reinterpret_cast<char(*)[32]>(buffer);
    formatCaption(caption, "%s-%d", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 123456789);
    // 26 letters, the dash and 4 digits make 31, leaving the last byte for the terminator. Uncut,
    // the text has 36 characters and would put '6' in buffer[32].
    EXPECT_EQ(std::string(caption), "ABCDEFGHIJKLMNOPQRSTUVWXYZ-1234");
    EXPECT_EQ(buffer[32], 'x') << "nothing written past the 32 bytes";
}

}  // namespace

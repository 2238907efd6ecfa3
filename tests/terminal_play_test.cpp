// retinue-host play, driven as a person would: keys sent to it in a terminal under tmux, and the
// terminal read back with its colours.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using namespace std::chrono_literals;

// The output and exit status of a shell command.
struct Output {
    std::string text;
    int status;
};

Output shell(const std::string& command) {
    Output out{"", -1};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.text.append(buffer, n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A tmux server of its own, with one window running `retinue-host play` in a shell that says
// how it ended; the server goes with the test.
class Terminal : public ::testing::Test {
  protected:
    const std::string socket = socketName();

    // Starts play in a terminal of `cols` × `rows` with the environment `env` added.
    void start(int cols = 120, int rows = 32,
               const std::string& env = "LANG=C.UTF-8 TERM=tmux-256color") {
        const std::string play = "echo before; " + env +
                                 " " RETINUE_HOST " play; echo \"play exited $?\"; exec sleep 60";
        const Output o = tmux("new-session -d -x " + std::to_string(cols) + " -y " +
                              std::to_string(rows) + " " + quoted(play));
        ASSERT_EQ(o.status, 0) << o.text;
    }

    void TearDown() override { tmux("kill-server"); }

    // One server a test and a run, named for them.
    static std::string socketName() {
        std::string name = std::string("retinue-play-") + std::to_string(getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '-';
        return name;
    }

    Output tmux(const std::string& command) {
        return shell("tmux -L " + socket + " -f /dev/null " + command);
    }

    void keys(const std::string& names) { ASSERT_EQ(tmux("send-keys " + names).status, 0); }

    std::string screen() { return tmux("capture-pane -p").text; }
    std::string screenWithColours() { return tmux("capture-pane -p -e").text; }
    std::string flags(const std::string& format) {
        return tmux("display-message -p " + quoted(format)).text;
    }

    // Polls the screen until `shows` holds, for at most three seconds.
    ::testing::AssertionResult waitFor(const std::function<bool()>& shows,
                                       const std::string& what) {
        const auto end = std::chrono::steady_clock::now() + 3s;
        while (std::chrono::steady_clock::now() < end) {
            if (shows()) return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(20ms);
        }
        return ::testing::AssertionFailure() << "never showed " << what << "; the screen:\n"
                                             << screen();
    }

    ::testing::AssertionResult waitForText(const std::string& text) {
        return waitFor([&] { return screen().find(text) != std::string::npos; }, "'" + text + "'");
    }

    // The text on a white background, the active line of a menu, trimmed; empty for none.
    std::string activeLine() {
        for (const Row& row : rows(screenWithColours())) {
            std::string text;
            for (std::size_t i = 0; i < row.text.size(); ++i) {
                const std::string& bg = row.bgs[i];
                if (bg == "5;231" || bg == "5;15" || bg == "2;255;255;255" || bg == "47" ||
                    bg == "107")
                    text += row.text[i];
            }
            const std::size_t first = text.find_first_not_of(' ');
            if (first != std::string::npos)
                return text.substr(first, text.find_last_not_of(' ') - first + 1);
        }
        return "";
    }

    // Waits for a line other than `from` to be active, and gives it; empty when none came.
    std::string waitForMoveFrom(const std::string& from) {
        std::string now;
        const bool moved = waitFor(
            [&] {
                now = activeLine();
                return !now.empty() && now != from;
            },
            "a line other than '" + from + "' active");
        std::this_thread::sleep_for(200ms);  // as waitForActive waits
        return moved ? now : "";
    }

    ::testing::AssertionResult waitForActive(const std::string& line) {
        const auto moved = waitFor([&] { return activeLine() == line; }, line + " active");
        // the menus pace their keys: the next key is read 150 ms after a move
        std::this_thread::sleep_for(200ms);
        return moved;
    }

    // A row of a capture with escapes: its characters, and the background of each as SGR
    // parameters, such as "5;231" for 48;5;231, or "" for the default.
    struct Row {
        std::string text;
        std::vector<std::string> bgs;
    };

    static std::vector<Row> rows(const std::string& capture) {
        std::vector<Row> out(1);
        std::string bg;
        for (std::size_t i = 0; i < capture.size(); ++i) {
            const char c = capture[i];
            if (c == '\n') {
                out.emplace_back();
                bg.clear();
            } else if (c == '\033' && i + 1 < capture.size() && capture[i + 1] == '[') {
                const std::size_t end = capture.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
                if (end == std::string::npos) break;
                if (capture[end] == 'm') bg = background(capture.substr(i + 2, end - i - 2), bg);
                i = end;
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                out.back().text += c;
                out.back().bgs.push_back(bg);
            }
        }
        return out;
    }

    // The background after SGR `params`, from `bg` before them.
    static std::string background(const std::string& params, std::string bg) {
        std::vector<std::string> p;
        for (std::size_t from = 0;;) {
            const std::size_t semi = params.find(';', from);
            p.push_back(params.substr(from, semi - from));
            if (semi == std::string::npos) break;
            from = semi + 1;
        }
        for (std::size_t i = 0; i < p.size(); ++i) {
            const int n = p[i].empty() ? 0 : std::stoi(p[i]);
            if (n == 38 || n == 48) {
                const std::size_t take = i + 1 < p.size() && p[i + 1] == "2" ? 4 : 2;
                if (n == 48) {
                    bg.clear();
                    for (std::size_t k = i + 1; k <= i + take && k < p.size(); ++k)
                        bg += (k > i + 1 ? ";" : "") + p[k];
                }
                i += take;
            } else if (n == 0 || n == 49) {
                bg.clear();
            } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
                bg = p[i];
            }
        }
        return bg;
    }
};

TEST_F(Terminal, EndOpensTheMainMenu) {
    start();
    ASSERT_TRUE(waitForText("F10 quit"));  // the help bar: play has started
    EXPECT_THAT(screen(), Not(HasSubstr("TOLVERANDISKEM")));
    keys("End");
    ASSERT_TRUE(waitForText("TOLVERANDISKEM"));
    EXPECT_TRUE(waitForActive("SPAWN"));
}

TEST_F(Terminal, ArrowsAndKeypadMoveTheActiveLine) {
    start();
    ASSERT_TRUE(waitForText("F10 quit"));
    keys("End");
    const std::string first = waitForMoveFrom("");
    ASSERT_NE(first, "");
    keys("Down");
    const std::string second = waitForMoveFrom(first);
    ASSERT_NE(second, "");
    keys("KP2");  // the keypad, as it sends in application mode
    const std::string third = waitForMoveFrom(second);
    ASSERT_NE(third, "");
    EXPECT_NE(third, first);
    keys("8");  // a digit, as the keypad sends it with NumLock
    ASSERT_TRUE(waitForActive(second));
    keys("Up");
    ASSERT_TRUE(waitForActive(first));
    keys("Up");  // wraps to the last line
    const std::string last = waitForMoveFrom(first);
    EXPECT_NE(last, "");
    EXPECT_NE(last, second);
}

TEST_F(Terminal, EnterOnSpawnOpensTheGridAndEnterThereSpawnsAPedIntoTheWorldPanel) {
    start();
    ASSERT_TRUE(waitForText("F10 quit"));
    EXPECT_THAT(screen(), HasSubstr("members: none"));
    keys("End");
    ASSERT_TRUE(waitForActive("SPAWN"));
    keys("Enter");
    ASSERT_TRUE(waitForText("SPAWN BODYGUARD   1 / 69"));
    std::this_thread::sleep_for(200ms);
    keys("Enter");
    ASSERT_TRUE(waitForText("> ped 256 player_zero"));
    EXPECT_THAT(screen(), HasSubstr("members: 256"));
    // the spawn's last call stays in the list of calls: the grid, open and idle, calls only
    // natives that draw (ped_create scrolls out under the calls after it)
    EXPECT_TRUE(waitForText("model_release("));
}

struct Quit {
    const char* name;
    const char* key;
};

class Quits : public Terminal, public ::testing::WithParamInterface<Quit> {};

TEST_P(Quits, EndPlayAndGiveTheTerminalBack) {
    start();
    ASSERT_TRUE(waitForText("F10 quit"));
    EXPECT_EQ(flags("#{alternate_on} #{cursor_flag}"), "1 0\n");
    keys("End");
    ASSERT_TRUE(waitForText("TOLVERANDISKEM"));
    keys(GetParam().key);
    ASSERT_TRUE(waitForText("play exited 0"));
    // the screen from before play, the cursor back, the keypad as it was
    EXPECT_THAT(screen(), HasSubstr("before\nplay exited 0\n"));
    EXPECT_THAT(screen(), Not(HasSubstr("TOLVERANDISKEM")));
    EXPECT_EQ(flags("#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag}"),
              "0 1 0 0\n");
}

INSTANTIATE_TEST_SUITE_P(Keys, Quits, ::testing::Values(Quit{"F10", "F10"}, Quit{"CtrlC", "C-c"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Terminal, TooSmallATerminalIsAskedToGrow) {
    start(80, 24);
    ASSERT_TRUE(waitForText("The terminal is 80x24."));
    EXPECT_THAT(screen(), HasSubstr("Enlarge it to at least 100x24 to play."));
    ASSERT_EQ(tmux("resize-window -x 120 -y 30").status, 0);
    EXPECT_TRUE(waitForText("F10 quit"));
}

// Keys pressed while the terminal is too small reach no game screen, so they reach no game: End,
// Enter, Enter there once spawned a bodyguard that nobody saw.
TEST_F(Terminal, KeysDoNothingWhileTheTerminalIsTooSmall) {
    start(60, 15);
    ASSERT_TRUE(waitForText("The terminal is 60x15."));
    for (const char* key : {"End", "Enter", "Enter"}) {
        keys(key);
        std::this_thread::sleep_for(400ms);
    }
    ASSERT_EQ(tmux("resize-window -x 120 -y 32").status, 0);
    ASSERT_TRUE(waitForText("F10 quit"));
    std::this_thread::sleep_for(300ms);
    EXPECT_THAT(screen(), Not(HasSubstr("TOLVERANDISKEM")));
    EXPECT_THAT(screen(), HasSubstr("members: none"));
    keys("End");  // and once the screen is shown, they do
    EXPECT_TRUE(waitForText("TOLVERANDISKEM"));
}

struct HelpCase {
    const char* name;
    const char* env;
    const char* help;
};

class HelpBar : public Terminal, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpBar, SaysWhatEachKeyDoesInTheTerminalsCharacters) {
    start(120, 32, GetParam().env);
    ASSERT_TRUE(waitForText(GetParam().help));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, HelpBar,
    ::testing::Values(
        HelpCase{"Utf8", "LANG=C.UTF-8 TERM=tmux-256color",
                 "End open/close \u00b7 \u2191\u2193 move \u00b7 \u2190\u2192 cell \u00b7 Enter "
                 "select \u00b7 0/Backspace back \u00b7 digits: keypad \u00b7 F10 quit"},
        HelpCase{
            "Ascii", "LANG=C TERM=tmux-256color",
            "End open/close | Up/Down move | Left/Right cell | Enter select | 0/Backspace back "
            "| digits: keypad | F10 quit"}),
    [](const auto& param) { return std::string(param.param.name); });

// The game's loop ignores End for two seconds after the menu closes; the help bar says so, and
// End works again once it no longer does.
TEST_F(Terminal, AfterTheMenuClosesTheHelpBarSaysEndIsIgnoredAndForHowLong) {
    start();
    ASSERT_TRUE(waitForText("F10 quit"));
    keys("End");
    ASSERT_TRUE(waitForActive("SPAWN"));
    keys("BSpace");
    ASSERT_TRUE(waitForText("s more: the menu just closed"));
    EXPECT_THAT(screen(), HasSubstr("End ignored "));
    EXPECT_THAT(screen(), Not(HasSubstr("End open/close")));
    keys("End");  // dropped
    ASSERT_TRUE(waitForText("End open/close"));
    std::this_thread::sleep_for(400ms);
    EXPECT_THAT(screen(), Not(HasSubstr("TOLVERANDISKEM")));
    keys("End");
    EXPECT_TRUE(waitForText("TOLVERANDISKEM"));
}

// A terminal that can't move its cursor can't show play: one line says so, and the screen is
// left as it was.
TEST_F(Terminal, ADumbTerminalIsRefusedWithOneLine) {
    start(120, 32, "TERM=dumb");
    ASSERT_TRUE(waitForText("play exited 2"));
    std::string shown = screen();
    shown.erase(shown.find_last_not_of('\n') + 1);
    EXPECT_EQ(shown,
              "before\n"
              "retinue-host: play: TERM=dumb can't move the cursor, and play draws all over the "
              "screen\n"
              "play exited 2");
}

TEST(NoTerminal, PlaySaysSoAndExits2) {
    const Output o = shell(RETINUE_HOST " play </dev/null");
    EXPECT_EQ(o.status, 2);
    EXPECT_THAT(o.text, HasSubstr("retinue-host: play needs a terminal"));
    EXPECT_EQ(std::count(o.text.begin(), o.text.end(), '\n'), 1);
}

}  // namespace

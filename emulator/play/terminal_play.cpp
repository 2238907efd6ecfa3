#include "play/terminal_play.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <thread>

#include "game/keys.h"
#include "play/play_session.h"
#include "play/screen_cells.h"
#include "play/terminal_check.h"
#include "play/terminal_keys.h"
#include "play/world_panel.h"

namespace emu {

namespace {

// ---- layout

// The help bar: what each key of play does, in the terminal's own characters where it has them.
struct Glyphs {
    const char* separator;
    const char* upDown;
    const char* leftRight;
    const char* cut;  // the end of a label cut short on the game screen
};
constexpr Glyphs unicodeGlyphs{" \u00b7 ", "\u2191\u2193", "\u2190\u2192", "\u2026"};
constexpr Glyphs asciiGlyphs{" | ", "Up/Down", "Left/Right", "~"};

// The cells a UTF-8 text takes: one a character, as every character of the help bar does.
int cellsOf(std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

struct Help {
    std::string text;
    int urgentCells = 0;  // how many cells at its start to draw so they stand out
};

// The help bar for `cols` cells: while End does nothing after the menu has closed, it says so
// first and for how long; the least needed keys give way when the bar is too narrow.
Help helpBar(const Glyphs& g, std::uint32_t endIgnoredMs, int cols) {
    std::string end = "End open/close";
    if (endIgnoredMs > 0) {
        char wait[64];
        // tenths of a second, rounded up, so it never reads 0.0 while End is still ignored
        const std::uint32_t tenths = (endIgnoredMs + 99) / 100;
        std::snprintf(wait, sizeof wait, "End ignored %u.%u s more: the menu just closed",
                      tenths / 10, tenths % 10);
        end = wait;
    }
    struct Item {
        std::string text;
        int givesWay;  // 0 never; the highest first
    };
    std::vector<Item> items = {{end, 0},
                               {std::string(g.upDown) + " move", 3},
                               {std::string(g.leftRight) + " cell", 4},
                               {"Enter select", 2},
                               {"0/Backspace back", 1},
                               {"digits: keypad", 5},
                               {"F10 quit", 0}};
    for (;;) {
        Help help;
        for (const Item& item : items)
            help.text += (help.text.empty() ? " " : g.separator) + item.text;
        help.urgentCells = endIgnoredMs > 0 ? cellsOf(end) + 2 : 0;
        const auto first = std::max_element(
            items.begin(), items.end(), [](auto& x, auto& y) { return x.givesWay < y.givesWay; });
        if (cellsOf(help.text) <= cols || first->givesWay == 0) return help;
        items.erase(first);
    }
}

constexpr int minCols = 100, minRows = 24;
constexpr int minCallsRows = 3;  // the heading and two calls
static_assert(minRows - 1 - minCallsRows >= menuPitchRows, "a row a menu line at the least");

struct Layout {
    int cols, rows;
    int screenCols, screenRows;  // the game screen, at the top left
    int panelCol, panelCols;     // the world panel, right of it and as tall
    int callsRow, callsRows;     // the native calls, across, under both, in the rows left over
    int helpRow;

    bool fits() const { return cols >= minCols && rows >= minRows; }
};

Layout layoutFor(int cols, int rows) {
    Layout l{};
    l.cols = cols;
    l.rows = rows;
    l.helpRow = rows - 1;
    l.screenRows = steadyRows(rows - 1 - minCallsRows);
    l.callsRows = rows - 1 - l.screenRows;
    l.callsRow = l.screenRows;
    l.panelCols = std::max(36, cols / 3);
    l.screenCols = cols - l.panelCols - 1;
    l.panelCol = l.screenCols + 1;
    return l;
}

// ---- colours

// Terminal colours for the game's: its own where the terminal takes 24-bit colour, else the
// nearest of its palette.
class Colours {
  public:
    Colours() {
        if (!has_colors() || start_color() != OK) return;
        use_default_colors();
        direct_ = COLORS >= 0x1000000;
        count_ = COLORS;
    }

    bool any() const { return count_ > 0; }

    // The colour pair of `fg` on `bg`; -1 when the terminal has no colours.
    // alloc_pair keeps the pairs in use and recycles the oldest when the terminal runs out.
    int pair(const Rgba& fg, const Rgba& bg) {
        if (!any()) return -1;
        const int p = alloc_pair(colour(fg), colour(bg));
        return p > 0 ? p : 0;
    }

  private:
    int colour(const Rgba& c) const {
        if (direct_) return (c.r << 16) | (c.g << 8) | c.b;
        // on eight colours the backdrop would be black, as the menus' rectangles are
        if (count_ < 256 && c == backdrop) return COLOR_BLUE;
        return nearestPaletteColour(c, count_);
    }

    bool direct_ = false;
    int count_ = 0;
};

void put(int row, int col, std::string_view text, int width) {
    if (width <= 0) return;
    mvwaddnstr(stdscr, row, col, text.data(), std::min<int>(width, static_cast<int>(text.size())));
}

void setPair(int pair, attr_t attrs = A_NORMAL) {
    wattr_set(stdscr, attrs, static_cast<short>(std::min(pair, 0x7fff)), &pair);
}

// ---- drawing

void drawGameScreen(const Layout& l, const Screen& screen, const Glyphs& glyphs, Colours& colours) {
    const Cells cells = toCells(screen, l.screenCols, l.screenRows);
    for (int row = 0; row < cells.rows; ++row) {
        for (int col = 0; col < cells.cols; ++col) {
            const Cell& c = cells.at(col, row);
            if (colours.any()) {
                setPair(colours.pair(c.fg, c.bg));
            } else {
                // no colours: light rectangles in reverse
                const bool light = c.bg.r + c.bg.g + c.bg.b > 3 * 128;
                setPair(0, light ? A_REVERSE : A_NORMAL);
            }
            if (c.ch == cutMark)
                mvwaddstr(stdscr, row, col, glyphs.cut);
            else
                mvwaddch(stdscr, row, col, static_cast<chtype>(static_cast<unsigned char>(c.ch)));
        }
    }
    setPair(0);
}

void drawPanels(const Layout& l, const PlaySession& s, const Glyphs& glyphs, Colours& colours) {
    for (int row = 0; row < l.screenRows; ++row)
        mvwaddch(stdscr, row, l.screenCols, '|');
    const std::vector<std::string> world =
        worldPanel(worldView(s.host().world(), s.current()), l.panelCols - 1, l.screenRows);
    for (int i = 0; i < l.screenRows && i < static_cast<int>(world.size()); ++i)
        put(i, l.panelCol + 1, world[static_cast<std::size_t>(i)], l.panelCols - 1);

    char clock[32];
    std::snprintf(clock, sizeof clock, "%.1f s", static_cast<double>(s.host().elapsed()) / 1000.0);
    std::string heading = " frame " + std::to_string(s.host().frame()) + " at " + clock + ": " +
                          std::to_string(s.frameCalls()) + " native calls, " +
                          std::to_string(s.frameDrawing()) +
                          " of them drawing; the latest others below";
    if (!s.heldKeys().empty()) heading += "  held:";
    for (const std::int32_t vk : s.heldKeys()) {
        heading += ' ';
        heading += keyName(vk);
    }
    heading += ' ';
    wmove(stdscr, l.callsRow, 0);
    whline(stdscr, '-', l.cols);
    put(l.callsRow, 1, heading, l.cols - 2);

    const int shown = std::min<int>(l.callsRows - 1, static_cast<int>(s.calls().size()));
    for (int i = 0; i < shown; ++i)
        put(l.callsRow + 1 + i, 1,
            s.calls()[s.calls().size() - static_cast<std::size_t>(shown - i)], l.cols - 1);

    const Help help = helpBar(glyphs, s.endIgnoredFor(), l.cols);
    setPair(0, A_REVERSE);
    wmove(stdscr, l.helpRow, 0);
    whline(stdscr, ' ', l.cols);
    mvwaddstr(stdscr, l.helpRow, 0, help.text.c_str());
    if (help.urgentCells > 0) {
        // the urgent part is ASCII: a byte a cell
        if (colours.any())
            setPair(colours.pair({0, 0, 0, 255}, {255, 204, 0, 255}), A_BOLD);
        else
            setPair(0, A_BOLD);
        put(l.helpRow, 0, help.text, help.urgentCells);
    }
    setPair(0);
}

void drawTooSmall(const Layout& l) {
    const std::string lines[] = {
        "The terminal is " + std::to_string(l.cols) + "x" + std::to_string(l.rows) + ".",
        "Enlarge it to at least " + std::to_string(minCols) + "x" + std::to_string(minRows) +
            " to play.",
        "F10 or Ctrl-C quits.",
    };
    const int top = std::max(0, l.rows / 2 - 1);
    for (int i = 0; i < 3; ++i) {
        const int width = static_cast<int>(lines[i].size());
        put(top + i, std::max(0, (l.cols - width) / 2), lines[i], l.cols);
    }
}

// ---- the terminal

volatile std::sig_atomic_t stopSignal = 0;
void onStopSignal(int) {
    stopSignal = 1;
}

// The terminal in curses mode for as long as it lives: raw keys, no echo, no cursor. The
// destructor gives the terminal back as it was, whichever way play ends.
class Terminal {
  public:
    explicit Terminal(SCREEN* screen) : screen_(screen) {
        raw();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        nodelay(stdscr, TRUE);
        set_escdelay(25);
        curs_set(0);
        struct sigaction stop {};
        stop.sa_handler = onStopSignal;
        sigemptyset(&stop.sa_mask);
        for (std::size_t i = 0; i < std::size(signals); ++i)
            sigaction(signals[i], &stop, &saved_[i]);
    }
    ~Terminal() {
        endwin();
        delscreen(screen_);
        for (std::size_t i = 0; i < std::size(signals); ++i)
            sigaction(signals[i], &saved_[i], nullptr);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

  private:
    static constexpr int signals[] = {SIGINT, SIGTERM, SIGHUP};
    SCREEN* screen_;
    struct sigaction saved_[std::size(signals)]{};
};

void play(Host& host, const Glyphs& glyphs) {
    using Clock = std::chrono::steady_clock;
    PlaySession session(host);
    Colours colours;
    TerminalKeys keys;
    keys.learnFromTerminal();
    const auto frame = std::chrono::milliseconds(host.options().frameMs);
    Clock::time_point next = Clock::now();
    stopSignal = 0;

    while (stopSignal == 0) {
        for (int ch = wgetch(stdscr); ch != ERR; ch = wgetch(stdscr)) {
            const int vk = keys.feed(ch);
            if (vk == TerminalKeys::quit) return;
            // a key reaches the game only while its screen is shown: not while the terminal,
            // as it is when the key comes (a resize comes in line), is asked to grow
            if (vk > 0 && layoutFor(COLS, LINES).fits()) session.report(vk);
        }
        session.runFrame();

        const Layout layout = layoutFor(COLS, LINES);
        werase(stdscr);
        if (layout.fits()) {
            drawGameScreen(layout, host.screen(), glyphs, colours);
            drawPanels(layout, session, glyphs, colours);
        } else {
            drawTooSmall(layout);
        }
        wrefresh(stdscr);

        // one frame a frame time of the wall clock; a late frame is not made up for
        next += frame;
        const Clock::time_point late = Clock::now();
        if (next < late - 4 * frame) next = late;
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

int playCommand(const std::vector<std::string>& args, const Plugin& plugin, std::ostream& err) {
    if (!args.empty()) {
        err << "retinue-host: play: unexpected argument '" << args[0] << "'\n";
        return 2;
    }
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        err << "retinue-host: play needs a terminal to read keys from and draw on; to play a "
               "scenario file, use 'retinue-host run SCENARIO --show'\n";
        return 2;
    }
    // asked before curses starts, so a terminal that is refused is left as it was
    const std::string unfit = terminalUnfit(std::getenv("TERM"));
    if (!unfit.empty()) {
        err << "retinue-host: play: " << unfit << '\n';
        return 2;
    }
    // the terminal's own characters, where its locale says it takes UTF-8
    std::setlocale(LC_CTYPE, "");
    const Glyphs& glyphs =
        std::string_view(nl_langinfo(CODESET)) == "UTF-8" ? unicodeGlyphs : asciiGlyphs;

    Options options;
    options.events = PlaySession::events;
    Host host(options, plugin);

    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        err << "retinue-host: play: the terminal could not be set up\n";
        return 2;
    }
    std::string failure;
    {
        Terminal terminal(screen);
        try {
            play(host, glyphs);
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "an unknown error";
        }
    }
    if (!failure.empty()) {
        err << "retinue-host: play stopped: " << failure << '\n';
        return 1;
    }
    for (const std::string& fault : host.faults())
        err << "retinue-host: fault: " << fault << '\n';
    return host.faults().empty() ? 0 : 1;
}

}  // namespace emu

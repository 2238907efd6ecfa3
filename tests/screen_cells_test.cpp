// The frame scaled into terminal cells: menu lines on their rectangles a row each at every
// terminal size, spawn grid cells apart, labels cut with a mark, and the nearest colours.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "menu_tables.h"
#include "play.h"
#include "play/screen_cells.h"

using ::testing::HasSubstr;

namespace {

struct Size {
    int cols, rows;
};
const Size sizes[] = {{63, 20}, {63, 23}, {79, 27}, {90, 31}, {120, 22}, {160, 45}, {200, 60}};

// Where the first `prefix` of a text stands in the cells: the first match at a word's start.
std::pair<int, int> find(const emu::Cells& cells, const std::string& prefix) {
    for (int row = 0; row < cells.rows; ++row) {
        const std::string text = cells.rowText(row);
        for (std::size_t at = text.find(prefix); at != std::string::npos;
             at = text.find(prefix, at + 1))
            if (at == 0 || text[at - 1] == ' ') return {static_cast<int>(at), row};
    }
    return {-1, -1};
}

std::string trimmed(const std::string& text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST_F(Play, MenuLinesStandOnTheirRectanglesARowEachAtEveryTerminalSize) {
    openMainMenu();
    press(VK_NUMPAD2, 200);
    const std::vector<emu::ScreenLine> lines = emu::menuLinesByPosition(host().screen());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(mainMenu.count) + 1);
    for (const Size size : sizes) {
        const emu::Cells cells = emu::toCells(host().screen(), size.cols, size.rows);
        int previousRow = -1;
        for (const emu::ScreenLine& line : lines) {
            const std::string text = trimmed(line.text);
            const auto [col, row] = find(cells, text.substr(0, 4));
            ASSERT_GE(row, 0) << text << " at " << size.cols << "x" << size.rows;
            EXPECT_GT(row, previousRow) << text << " at " << size.cols << "x" << size.rows;
            previousRow = row;
            EXPECT_EQ(cells.at(col, row).bg, line.rectColour) << text << " at " << size.cols;
            EXPECT_EQ(cells.at(col, row).fg, line.textColour) << text << " at " << size.cols;
            // the rectangle runs on to the right of the text's start
            EXPECT_EQ(cells.at(col + 3, row).bg, line.rectColour) << text << " at " << size.cols;
        }
    }
}

TEST_F(Play, SpawnGridCellsStayInOneRowAndApartAtEveryTerminalSize) {
    enter({"SPAWN"});
    step(VK_NUMPAD6, 2);  // TREVOR
    std::vector<emu::ScreenLine> cellsShown = emu::menuLinesByPosition(host().screen());
    ASSERT_EQ(cellsShown.size(), 11u);
    cellsShown.erase(cellsShown.begin());  // the title
    for (const Size size : sizes) {
        const emu::Cells cells = emu::toCells(host().screen(), size.cols, size.rows);
        std::vector<int> starts;
        int gridRow = -1;
        for (const emu::ScreenLine& line : cellsShown) {
            const auto [col, row] = find(cells, line.text.substr(0, 3));
            ASSERT_GE(row, 0) << line.text << " at " << size.cols << "x" << size.rows;
            if (gridRow < 0) gridRow = row;
            EXPECT_EQ(row, gridRow) << line.text << " at " << size.cols << "x" << size.rows;
            EXPECT_EQ(cells.at(col, row).bg, line.rectColour) << line.text << " at " << size.cols;
            starts.push_back(col);
        }
        EXPECT_EQ(cells.at(starts[2], gridRow).bg, (emu::Rgba{255, 255, 255, 255}));
        for (std::size_t i = 1; i < starts.size(); ++i) {
            ASSERT_LT(starts[i - 1], starts[i]);
            bool gap = false;
            for (int col = starts[i - 1]; col < starts[i]; ++col)
                gap = gap || cells.at(col, gridRow).bg == emu::backdrop;
            EXPECT_TRUE(gap) << "no gap before " << cellsShown[i].text << " at " << size.cols;
        }
    }
}

// The active line is drawn 4 px higher than the others and taller; at play's screen heights no
// line moves a row as the active line passes it, and the lines stay evenly spaced.
TEST_F(Play, MenuLinesKeepTheirRowsWhicheverLineIsActive) {
    enter({"WEAPONS"});               // the longest menu
    std::vector<emu::Screen> frames;  // with each line active in turn
    for (int a = 0; a < weaponsMenu.count; ++a) {
        frames.push_back(host().screen());
        step(VK_NUMPAD2);
    }
    for (int available = 20; available <= 70; ++available) {
        const int rows = emu::steadyRows(available);
        ASSERT_LE(rows, available);
        ASSERT_GT(rows, available - emu::menuPitchRows);
        for (const int cols : {63, 79, 120}) {
            SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
            std::vector<int> first;
            for (std::size_t a = 0; a < frames.size(); ++a) {
                const emu::Cells cells = emu::toCells(frames[a], cols, rows);
                std::vector<int> at;  // the rows of the title and the lines, top down
                for (const emu::ScreenLine& line : emu::menuLinesByPosition(frames[a])) {
                    const auto [col, row] = find(cells, trimmed(line.text).substr(0, 5));
                    ASSERT_GE(row, 0) << line.text;
                    at.push_back(row);
                    EXPECT_EQ(cells.at(col, row).bg, line.rectColour) << line.text;
                }
                ASSERT_EQ(at.size(), 12u);
                if (a == 0) first = at;
                EXPECT_EQ(at, first) << "with line " << a << " active";
                for (std::size_t i = 2; i < at.size(); ++i)
                    EXPECT_EQ(at[i] - at[i - 1], rows / emu::menuPitchRows) << "line " << i - 1;
                EXPECT_LT(at[0], at[1]);
            }
        }
    }
}

// Spawn grid labels wider than their cells end in the cut mark and keep to their own cell; the
// title, alone on its row, runs on. Page 2 ends in SHARKHAMMER, the widest caption of the two.
TEST_F(Play, CutLabelsEndInAMarkAndKeepToTheirCell) {
    enter({"SPAWN"});
    std::vector<emu::Screen> pages{host().screen()};
    step(VK_NUMPAD2);
    pages.push_back(host().screen());
    int cut = 0;
    for (const emu::Screen& page : pages) {
        const std::vector<emu::ScreenLine> lines = emu::menuLinesByPosition(page);
        ASSERT_EQ(lines.size(), 11u);
        for (const int cols : {63, 79, 99, 120, 160}) {
            const emu::Cells cells = emu::toCells(page, cols, 20);
            EXPECT_THAT(cells.rowText(find(cells, "SPAWN").second),
                        HasSubstr(trimmed(lines[0].text)));
            const int row = find(cells, trimmed(lines[1].text).substr(0, 3)).second;
            ASSERT_GT(row, find(cells, "SPAWN").second);
            const std::string grid = cells.rowText(row);
            for (std::size_t i = 1, from = 0; i < lines.size(); ++i) {
                const std::string caption = trimmed(lines[i].text);
                SCOPED_TRACE(caption + " at " + std::to_string(cols) + " columns");
                // the labels from left to right, each after the one before
                from = grid.find(caption.substr(0, 2), from);
                ASSERT_NE(from, std::string::npos);
                const int start = static_cast<int>(from);
                int end = start;  // past the last cell the label takes
                while (end < cols && cells.at(end, row).ch != ' ' &&
                       cells.at(end - 1, row).ch != emu::cutMark)
                    ++end;
                for (int col = start; col < end; ++col)
                    EXPECT_EQ(cells.at(col, row).bg, lines[i].rectColour) << "column " << col;
                const std::string shown = grid.substr(from, static_cast<std::size_t>(end - start));
                from += shown.size();
                if (shown.back() == emu::cutMark) {
                    ++cut;
                    EXPECT_EQ(shown.substr(0, shown.size() - 1),
                              caption.substr(0, shown.size() - 1));
                    EXPECT_LT(shown.size(), caption.size());
                } else {
                    EXPECT_EQ(shown, caption);
                }
            }
        }
    }
    EXPECT_GT(cut, 10) << "the narrow grids cut no label";
}

TEST(Cells, RectanglesOffTheGridOrOfNoSizeFillNothingAndHugeOnesFillAll) {
    const emu::Rgba red{255, 0, 0, 255};
    emu::Screen screen;
    for (const emu::RectDraw r :
         {emu::RectDraw{2.0f, 0.5f, 0.5f, 0.5f, red}, emu::RectDraw{0.5f, 0.5f, 0.0f, 0.5f, red},
          emu::RectDraw{0.5f, 0.5f, -0.2f, 0.5f, red}, emu::RectDraw{0.5f, -1.0f, 0.5f, 0.5f, red}})
        screen.draws.push_back(emu::Draw{emu::Draw::Kind::rect, {}, r});
    for (const emu::Cell& c : emu::toCells(screen, 10, 5).cells)
        EXPECT_EQ(c.bg, emu::backdrop);

    screen.draws.push_back(
        emu::Draw{emu::Draw::Kind::rect, {}, emu::RectDraw{0.5f, 0.5f, 1e30f, 1e30f, red}});
    for (const emu::Cell& c : emu::toCells(screen, 10, 5).cells)
        EXPECT_EQ(c.bg, red);
    EXPECT_TRUE(emu::toCells(screen, 0, 0).cells.empty());
}

TEST(Cells, NearestPaletteColours) {
    EXPECT_EQ(emu::nearestPaletteColour({255, 255, 255, 255}, 256), 231);
    EXPECT_EQ(emu::nearestPaletteColour({0, 0, 0, 255}, 256), 16);
    EXPECT_EQ(emu::nearestPaletteColour({255, 51, 51, 255}, 256), 203);
    EXPECT_EQ(emu::nearestPaletteColour({128, 128, 128, 255}, 256), 244);  // a grey, not the cube
    EXPECT_EQ(emu::nearestPaletteColour({255, 51, 51, 255}, 8), 1);
    EXPECT_EQ(emu::nearestPaletteColour({255, 255, 255, 255}, 8), 7);
}

}  // namespace

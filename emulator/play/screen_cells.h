// A frame scaled into a grid of terminal cells, for the interactive host: each cell one
// character on one background. Scaling is free in each direction, so the rules below keep a
// text on its own rectangle and two rectangles that don't touch apart at any grid size.
#pragma once

#include <vector>

#include "game/screen.h"

namespace emu {

// In a cell, where a text was cut short: the front end draws a mark such as an ellipsis. No text
// puts it there, as a text's control bytes become '?'.
constexpr char cutMark = '\x1f';

struct Cell {
    char ch = ' ';  // or cutMark
    Rgba fg{255, 255, 255, 255};
    Rgba bg = backdrop;
};

struct Cells {
    int cols = 0, rows = 0;
    std::vector<Cell> cells;  // row by row

    Cell& at(int col, int row) { return cells[index(col, row)]; }
    const Cell& at(int col, int row) const { return cells[index(col, row)]; }
    std::string rowText(int row) const;  // the characters of one row

  private:
    std::size_t index(int col, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
               static_cast<std::size_t>(col);
    }
};

// The frame in `cols` × `rows` cells, on the backdrop. As in the game, texts lie over every
// rectangle, whatever the order they were drawn in.
//   - A rectangle fills the cells that lie wholly inside it; one too thin for any fills the cells
//     that hold its centre, in that direction. So two rectangles that don't touch keep a cell
//     between them.
//   - A text starts at the first cell whose left edge is at or right of its position, on the row
//     that holds its middle (its top plus half the character height, 0.05 × scale), and takes
//     the background beneath it. A text whose start lies on a rectangle is kept on that
//     rectangle's cells (the topmost, where several hold it). It stops a cell short of the next
//     text to its right on its row, and, where other texts or rectangles share the row, at the
//     end of its rectangle. A text cut short ends in cutMark, in the last cell it keeps.
Cells toCells(const Screen& screen, int cols, int rows);

// The menus' lines are a twentieth of the screen's height apart (36 of 720 pixels), and the
// active one is drawn a little higher and taller than the others. On a grid of a multiple of 20
// rows every line stays the same whole number of rows below the one before, whichever line is
// active; on any other, a line near a row's edge jumps a row as it becomes active.
constexpr int menuPitchRows = 20;

// The rows to give the game screen out of `available`: the most that are a multiple of
// menuPitchRows, or all of them when there are fewer.
int steadyRows(int available);

// The terminal colour nearest to `c`: a number of the 256-colour palette's colour cube or grey
// ramp (16 to 255), or of the eight basic colours (0 to 7) when `colours` is fewer than 256.
int nearestPaletteColour(const Rgba& c, int colours);

}  // namespace emu

#include "play/screen_cells.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace emu {

namespace {

// Screen fractions times a cell count land a hair off whole numbers; this much is taken as none.
constexpr float slack = 1e-3f;

struct Span {
    int from, to;  // cells [from, to)
};

// A cell number from a position in cells, kept far from the ends of int.
int cellOf(float position) {
    return static_cast<int>(std::clamp(position, -1e6f, 1e6f));
}

// The cells wholly inside [low, high) of a `count`-cell axis, or the one that holds its centre.
Span cover(float low, float high, int count) {
    const float a = low * static_cast<float>(count), b = high * static_cast<float>(count);
    Span s{cellOf(std::ceil(a - slack)), cellOf(std::floor(b + slack))};
    if (s.to <= s.from) {
        s.from = cellOf(std::floor((a + b) * 0.5f));
        s.to = s.from + 1;
    }
    return Span{std::clamp(s.from, 0, count), std::clamp(s.to, 0, count)};
}

Rgba over(const Rgba& top, const Rgba& beneath) {
    const int a = std::clamp(top.a, 0, 255);
    auto mix = [a](int t, int b) {
        return (std::clamp(t, 0, 255) * a + b * (255 - a) + 127) / 255;
    };
    return Rgba{mix(top.r, beneath.r), mix(top.g, beneath.g), mix(top.b, beneath.b), 255};
}

// A rectangle drawn, and the cells it fills.
struct Filled {
    const RectDraw* rect;
    Span across, down;
};

struct Placed {
    const TextDraw* text;
    int col, row;
    const Filled* on = nullptr;  // the rectangle it lies on
};

// Fills the grid's backgrounds with the rectangles, in the order drawn; the rectangles that fill
// a cell or more.
std::vector<Filled> fillRectangles(const Screen& screen, Cells& grid) {
    std::vector<Filled> filled;
    for (const Draw& d : screen.draws) {
        if (d.kind != Draw::Kind::rect) continue;
        const RectDraw& r = d.rect;
        if (!(r.width > 0 && r.height > 0 && std::isfinite(r.x + r.y + r.width + r.height)))
            continue;
        const Filled f{&r, cover(r.x - r.width * 0.5f, r.x + r.width * 0.5f, grid.cols),
                       cover(r.y - r.height * 0.5f, r.y + r.height * 0.5f, grid.rows)};
        if (f.across.to <= f.across.from || f.down.to <= f.down.from) continue;  // off the grid
        for (int row = f.down.from; row < f.down.to; ++row)
            for (int col = f.across.from; col < f.across.to; ++col)
                grid.at(col, row).bg = over(r.colour, grid.at(col, row).bg);
        filled.push_back(f);
    }
    return filled;
}

// Where each text starts, and the rectangle it lies on.
std::vector<Placed> placeTexts(const Screen& screen, const std::vector<Filled>& filled, int cols,
                               int rows) {
    std::vector<Placed> texts;
    for (const Draw& d : screen.draws) {
        if (d.kind != Draw::Kind::text) continue;
        const TextDraw& t = d.text;
        const float middle = t.y + 0.05f * t.style.scale * 0.5f;
        float left = t.x * static_cast<float>(cols);
        if (t.style.centre) left -= static_cast<float>(t.text.size()) * 0.5f;
        if (!std::isfinite(left + middle)) continue;
        Placed p{&t, cellOf(std::round(left)),
                 cellOf(std::floor(middle * static_cast<float>(rows)))};
        // the topmost rectangle under the text's start keeps it, whatever the rounding
        for (std::size_t i = filled.size(); i-- > 0;) {
            const RectDraw& r = *filled[i].rect;
            if (std::abs(t.x - r.x) * 2 > r.width || std::abs(middle - r.y) * 2 > r.height)
                continue;
            const Filled& f = filled[i];
            p.col = std::clamp(p.col, f.across.from, f.across.to - 1);
            p.row = std::clamp(p.row, f.down.from, f.down.to - 1);
            p.on = &f;
            break;
        }
        texts.push_back(p);
    }
    return texts;
}

// Writes the text placed at `p` into its row, as far as it may go among the other texts and
// rectangles.
void writeText(Cells& grid, const Placed& p, const std::vector<Placed>& texts,
               const std::vector<Filled>& filled) {
    if (p.row < 0 || p.row >= grid.rows) return;
    // a cell short of the next text; and where other texts or rectangles share the row, as the
    // spawn grid's cells do, no further than the rectangle the text lies on
    int end = grid.cols;
    bool crowded = false;
    for (const Placed& q : texts) {
        if (&q == &p || q.row != p.row) continue;
        crowded = true;
        if (q.col > p.col) end = std::min(end, q.col - 1);
    }
    for (const Filled& f : filled)
        if (&f != p.on && f.down.from <= p.row && p.row < f.down.to &&
            (f.across.to <= p.col || f.across.from > p.col))
            crowded = true;
    if (crowded && p.on != nullptr) end = std::min(end, p.on->across.to);
    const std::string& text = p.text->text;
    Cell* last = nullptr;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const int col = p.col + static_cast<int>(i);
        if (col >= end) break;
        if (col < 0) continue;
        Cell& cell = grid.at(col, p.row);
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        cell.ch = ch >= 0x20 && ch < 0x7f ? static_cast<char>(ch) : '?';
        cell.fg = p.text->style.colour;
        last = &cell;
    }
    // a text cut short says so in its last cell; padding cut off is no loss
    if (last != nullptr && text.find_first_not_of(' ', i) != std::string::npos) last->ch = cutMark;
}

}  // namespace

std::string Cells::rowText(int row) const {
    std::string out;
    for (int c = 0; c < cols; ++c)
        out += at(c, row).ch;
    return out;
}

Cells toCells(const Screen& screen, int cols, int rows) {
    Cells grid{cols, rows, std::vector<Cell>(static_cast<std::size_t>(std::max(cols * rows, 0)))};
    if (cols <= 0 || rows <= 0) return grid;
    const std::vector<Filled> filled = fillRectangles(screen, grid);
    const std::vector<Placed> texts = placeTexts(screen, filled, cols, rows);
    for (const Placed& p : texts)
        writeText(grid, p, texts, filled);
    return grid;
}

int steadyRows(int available) {
    return available < menuPitchRows ? available : available / menuPitchRows * menuPitchRows;
}

int nearestPaletteColour(const Rgba& c, int colours) {
    auto distance = [&](int r, int g, int b) {
        return (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
    };
    if (colours < 256) {
        // black, red, green, yellow, blue, magenta, cyan, white, as most terminals show them
        static constexpr std::array<std::array<int, 3>, 8> basic{{{0, 0, 0},
                                                                  {205, 0, 0},
                                                                  {0, 205, 0},
                                                                  {205, 205, 0},
                                                                  {0, 0, 238},
                                                                  {205, 0, 205},
                                                                  {0, 205, 205},
                                                                  {229, 229, 229}}};
        int best = 0;
        for (int i = 1; i < 8; ++i)
            if (distance(basic[i][0], basic[i][1], basic[i][2]) <
                distance(basic[best][0], basic[best][1], basic[best][2]))
                best = i;
        return best;
    }
    // the 6×6×6 cube's levels, and the nearest of them on each axis
    static constexpr std::array<int, 6> level{0, 95, 135, 175, 215, 255};
    auto nearestLevel = [](int v) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(level[i] - v) < std::abs(level[best] - v)) best = i;
        return best;
    };
    const int r = nearestLevel(c.r), g = nearestLevel(c.g), b = nearestLevel(c.b);
    const int cube = 16 + 36 * r + 6 * g + b;
    // the grey ramp: 24 steps from 8 to 238
    const int step = std::clamp(((c.r + c.g + c.b) / 3 - 8 + 5) / 10, 0, 23);
    const int grey = 8 + 10 * step;
    return distance(grey, grey, grey) < distance(level[r], level[g], level[b]) ? 232 + step : cube;
}

}  // namespace emu

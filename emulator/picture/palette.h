// The colours of an animation, at most 256 as a GIF takes them, chosen for what the menus draw: a
// few flat colours (the world behind, the rectangles, the texts) and the ramps between pairs of
// them that antialiased text makes. Every pixel is mapped to the nearest palette colour, with no
// dithering, so a flat colour comes out exact and stays flat.
//
//   - When the frames hold no more colours than the palette takes, the palette is those colours.
//   - Otherwise the flat colours are found first: the most frequent colours, each one that no two
//     already found blend into. Every other colour is a step of the ramp between the two flat
//     colours it lies nearest to, and the palette's other places go to those ramps' steps, more
//     to a ramp the more of the frames it covers and the longer it is. A ramp with no more
//     colours than its places keeps its colours exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace emu {

// A colour as 0xRRGGBB.
using Colour = std::uint32_t;

// How many pixels of each colour the frames hold.
using ColourCounts = std::unordered_map<Colour, std::uint64_t>;

class Palette {
  public:
    // The palette of at most `size` colours (2 to 256) for frames of these colours.
    Palette(const ColourCounts& counts, std::size_t size = 256);

    // The palette's colours, in a fixed order for the same counts.
    const std::vector<Colour>& colours() const { return colours_; }
    // The index of the palette colour nearest to `c`; the last answer is kept, as a row of
    // pixels is mostly one colour.
    std::uint8_t indexOf(Colour c) const;

  private:
    std::uint8_t nearest(Colour c) const;

    std::vector<Colour> colours_;
    std::unordered_map<Colour, std::uint8_t> index_;  // of every colour counted
    mutable Colour lastColour_ = 0;
    mutable std::uint8_t lastIndex_ = 0;
    mutable bool last_ = false;
};

}  // namespace emu

#include "picture/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>
#include <utility>

namespace emu {

namespace {

constexpr std::size_t mostFlat = 32;  // flat colours at most; the rest of the palette is ramps
constexpr double onRamp = 2.5 * 2.5;  // squared distance within which a colour is a blend

struct Rgb {
    double r, g, b;
};

Rgb rgb(Colour c) {
    return {static_cast<double>((c >> 16) & 0xff), static_cast<double>((c >> 8) & 0xff),
            static_cast<double>(c & 0xff)};
}

double squared(const Rgb& a, const Rgb& b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

Colour colourAt(const Rgb& a, const Rgb& b, double t) {
    const auto channel = [t](double from, double to) {
        return static_cast<Colour>(std::lround(from + t * (to - from)));
    };
    return channel(a.r, b.r) << 16 | channel(a.g, b.g) << 8 | channel(a.b, b.b);
}

// Where `c` lies along the segment from `a` to `b`, 0 to 1, and its squared distance from it.
struct Along {
    double t, distance;
};

Along along(const Rgb& c, const Rgb& a, const Rgb& b) {
    const Rgb d{b.r - a.r, b.g - a.g, b.b - a.b};
    const double length = d.r * d.r + d.g * d.g + d.b * d.b;
    double t =
        length == 0 ? 0 : ((c.r - a.r) * d.r + (c.g - a.g) * d.g + (c.b - a.b) * d.b) / length;
    t = std::clamp(t, 0.0, 1.0);
    return {t, squared(c, Rgb{a.r + t * d.r, a.g + t * d.g, a.b + t * d.b})};
}

// The ramp between two flat colours and the colours that lie on it.
struct Ramp {
    std::size_t from, to;  // flat colours
    struct Step {
        double t;
        Colour colour;
    };
    std::vector<Step> steps;  // each colour counted, in the order met
    double weight = 0;        // pixels times length: what a coarse ramp costs
    std::size_t places = 0;   // palette places given to it
};

using Counted = std::pair<Colour, std::uint64_t>;

// The colours counted, most frequent first; equal counts by colour, so the same counts give the
// same palette.
std::vector<Counted> byFrequency(const ColourCounts& counts) {
    std::vector<Counted> byCount(counts.begin(), counts.end());
    std::sort(byCount.begin(), byCount.end(), [](const Counted& a, const Counted& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return byCount;
}

std::vector<Rgb> rgbs(const std::vector<Colour>& colours) {
    std::vector<Rgb> out;
    out.reserve(colours.size());
    for (const Colour c : colours)
        out.push_back(rgb(c));
    return out;
}

// The flat colours, at most `most`: the most frequent that no two flat ones blend into.
std::vector<Colour> flatColours(const std::vector<Counted>& byCount, std::size_t most) {
    std::vector<Colour> flat;
    std::vector<Rgb> flatRgb;
    const auto blended = [&](const Rgb& c) {
        for (std::size_t i = 0; i < flatRgb.size(); ++i) {
            if (squared(c, flatRgb[i]) <= onRamp) return true;
            for (std::size_t j = i + 1; j < flatRgb.size(); ++j)
                if (along(c, flatRgb[i], flatRgb[j]).distance <= onRamp) return true;
        }
        return false;
    };
    for (const auto& [c, n] : byCount) {
        if (flat.size() == most) break;
        if (blended(rgb(c))) continue;
        flat.push_back(c);
        flatRgb.push_back(rgb(c));
    }
    return flat;
}

// The ramps between every two flat colours, each with the other colours nearest to it and
// between its ends.
std::vector<Ramp> rampsBetween(const std::vector<Colour>& flat,
                               const std::vector<Counted>& byCount) {
    const std::vector<Rgb> ends = rgbs(flat);
    std::vector<Ramp> ramps;
    for (std::size_t i = 0; i < flat.size(); ++i)
        for (std::size_t j = i + 1; j < flat.size(); ++j)
            ramps.push_back({i, j, {}, 0, 0});
    const std::unordered_set<Colour> isFlat(flat.begin(), flat.end());
    for (const auto& [c, n] : byCount) {
        if (isFlat.count(c) != 0) continue;
        const Rgb p = rgb(c);
        Ramp* nearest = nullptr;
        Along best{0, INFINITY};
        for (Ramp& ramp : ramps) {
            const Along a = along(p, ends[ramp.from], ends[ramp.to]);
            if (a.distance < best.distance) best = a, nearest = &ramp;
        }
        if (nearest == nullptr || best.t <= 0 || best.t >= 1) continue;  // nearest a flat one
        nearest->steps.push_back({best.t, c});
        nearest->weight +=
            static_cast<double>(n) * std::sqrt(squared(ends[nearest->from], ends[nearest->to]));
    }
    return ramps;
}

// Gives the `left` places, one at a time, to the ramp whose worst error shrinks the most.
void givePlaces(std::vector<Ramp>& ramps, std::size_t left) {
    for (; left > 0; --left) {
        Ramp* chosen = nullptr;
        double gain = 0;
        for (Ramp& ramp : ramps) {
            if (ramp.places == ramp.steps.size()) continue;
            const double k = static_cast<double>(ramp.places);
            const double g = ramp.weight * (1 / (k + 1) - 1 / (k + 2));
            if (g > gain) gain = g, chosen = &ramp;
        }
        if (chosen == nullptr) break;
        ++chosen->places;
    }
}

// Appends each ramp's colours to the flat ones in `colours`: its own, when it has no more than
// its places, else as many evenly spaced along it.
void appendRampColours(const std::vector<Ramp>& ramps, std::vector<Colour>& colours) {
    const std::vector<Rgb> ends = rgbs(colours);
    std::unordered_set<Colour> taken(colours.begin(), colours.end());
    const auto place = [&](Colour c) {
        if (taken.insert(c).second) colours.push_back(c);
    };
    for (const Ramp& ramp : ramps) {
        if (ramp.places == ramp.steps.size()) {
            for (const Ramp::Step& s : ramp.steps)
                place(s.colour);
            continue;
        }
        const double k = static_cast<double>(ramp.places);
        for (std::size_t i = 1; i <= ramp.places; ++i)
            place(colourAt(ends[ramp.from], ends[ramp.to], static_cast<double>(i) / (k + 1)));
    }
}

}  // namespace

Palette::Palette(const ColourCounts& counts, std::size_t size) {
    size = std::clamp<std::size_t>(size, 2, 256);
    const std::vector<Counted> byCount = byFrequency(counts);
    if (byCount.size() <= size) {
        for (const auto& [c, n] : byCount)
            colours_.push_back(c);
    } else {
        colours_ = flatColours(byCount, std::min(mostFlat, size / 2));
        std::vector<Ramp> ramps = rampsBetween(colours_, byCount);
        givePlaces(ramps, size - colours_.size());
        appendRampColours(ramps, colours_);
    }
    for (const auto& [c, n] : counts)
        index_.emplace(c, nearest(c));
}

std::uint8_t Palette::nearest(Colour c) const {
    const Rgb p = rgb(c);
    std::size_t best = 0;
    double distance = INFINITY;
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        const double d = squared(p, rgb(colours_[i]));
        if (d < distance) distance = d, best = i;
    }
    return static_cast<std::uint8_t>(best);
}

std::uint8_t Palette::indexOf(Colour c) const {
    if (last_ && c == lastColour_) return lastIndex_;
    const auto found = index_.find(c);
    lastIndex_ = found != index_.end() ? found->second : nearest(c);
    lastColour_ = c;
    last_ = true;
    return lastIndex_;
}

}  // namespace emu

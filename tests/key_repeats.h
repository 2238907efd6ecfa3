// A key as a terminal reports it while it is held: at the press, then again after the repeat
// delay at every repeat interval.
#pragma once

#include <cstdint>
#include <vector>

// The times `from`, then `from` + `delay` and every `every` ms after, up to `until`.
inline std::vector<std::uint32_t> repeats(std::uint32_t from, std::uint32_t delay,
                                          std::uint32_t every, std::uint32_t until) {
    std::vector<std::uint32_t> out{from};
    for (std::uint32_t t = from + delay; t <= until; t += every)
        out.push_back(t);
    return out;
}

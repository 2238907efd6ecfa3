// The one seeded generator of the tests, the benchmarks and the fuzz targets: xorshift32.
// Determinism matters more here than the quality of the randomness; a run is replayed from its
// seed.
#pragma once

#include <cstdint>

namespace emu {

struct Random {
    std::uint32_t state;  // never 0: xorshift would stay there

    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // 0 to n - 1; n must be at least 1
    std::uint32_t below(std::uint32_t n) { return next() % n; }
    // true one time in `n`
    bool oneIn(std::uint32_t n) { return below(n) == 0; }
};

}  // namespace emu

// Counts the heap allocations made through operator new in this program, and the bytes they
// hold.
#pragma once

#include <cstddef>

namespace lean {
std::size_t allocationCount();
std::size_t liveBytes();
}  // namespace lean

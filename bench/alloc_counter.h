// Counts the heap allocations made through operator new in this program.
#pragma once

#include <cstddef>

namespace lean {
std::size_t allocationCount();
}

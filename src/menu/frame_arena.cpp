#include "menu/frame_arena.h"

namespace {

std::size_t fallbacks = 0;  // the plug-in runs on one thread, the script's

}  // namespace

std::size_t FrameArena::heapFallbacks() {
    return fallbacks;
}

void* FrameArena::allocateOnHeap(std::size_t bytes) {
    ++fallbacks;
    return ::operator new(bytes);
}

bool FrameArena::inBuffer(const void* p) const noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return at >= reinterpret_cast<std::uintptr_t>(begin_) &&
           at < reinterpret_cast<std::uintptr_t>(end_);
}

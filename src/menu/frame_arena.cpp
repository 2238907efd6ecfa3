/*
 * Serves requests the arena's buffer can't hold, and tells buffer pieces from heap pieces by their
 * address.
 */
#include "menu/frame_arena.h"

void* FrameArena::allocateOnHeap(std::size_t bytes) {
    ++heapPieces_;
    return ::operator new(bytes);
}

bool FrameArena::inBuffer(const void* p) const noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return at >= reinterpret_cast<std::uintptr_t>(begin_) &&
           at < reinterpret_cast<std::uintptr_t>(end_);
}

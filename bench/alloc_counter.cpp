// Replaces the global allocation functions with counting ones; linked into the programs that
// measure allocations per frame.
#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Deletes leave this alone, so it only grows; a caller measures a stretch of frames by the
// difference of two readings.
std::size_t allocations = 0;
// Bytes the callers asked for, headers left out: a 40-byte block adds 40, and its release takes
// the same 40 away.
std::size_t live = 0;

// Each block carries its size in front, so a delete knows what it gives back.
constexpr std::size_t header = alignof(std::max_align_t);

// Answers null when malloc fails, before either counter has moved, so a failed request isn't
// counted.
void* allocate(std::size_t size) noexcept {
    auto* block = static_cast<unsigned char*>(std::malloc(size + header));
    if (block == nullptr) return nullptr;
    ++allocations;
    live += size;
    *reinterpret_cast<std::size_t*>(block) = size;
    // The header is as long as the strictest fundamental alignment, so the address handed out
    // keeps the alignment malloc gave. release() must step back by the same distance.
    return block + header;
}

void release(void* p) noexcept {
    if (p == nullptr) return;
    auto* block = static_cast<unsigned char*>(p) - header;
    live -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

void* allocateOrThrow(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

std::size_t lean::allocationCount() {
    return allocations;
}
std::size_t lean::liveBytes() {
    return live;
}

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
// The size passed in is ignored: release() reads the one stored in front.
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}

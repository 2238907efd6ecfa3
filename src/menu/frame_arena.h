// Frame-local memory for the texts a menu composes while it draws one frame.
//
// A drawing function puts a buffer on its stack and hands it to a FrameArena; the arena gives
// the buffer out front to back and never reuses a piece, so all of it comes back at once when
// the function returns. Past the buffer's end it takes from the heap: an allocation never fails.
// (The allocation test sees a menu whose texts outgrow its buffer: its frames take from the
// heap.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

class FrameArena {
  public:
    FrameArena(std::byte* buffer, std::size_t size)
        : begin_(buffer), next_(buffer), end_(buffer + size) {}
    FrameArena(const FrameArena&) = delete;
    FrameArena& operator=(const FrameArena&) = delete;

    // `bytes` aligned to `alignment`, at most alignof(std::max_align_t).
    void* allocate(std::size_t bytes, std::size_t alignment) {
        if (bytes == 0) bytes = 1;  // every piece has an address of its own
        const auto at = reinterpret_cast<std::uintptr_t>(next_);
        const std::size_t pad = (alignment - at % alignment) % alignment;
        if (pad + bytes > static_cast<std::size_t>(end_ - next_)) return allocateOnHeap(bytes);
        std::byte* const p = next_ + pad;
        next_ = p + bytes;
        return p;
    }

    // Memory from the buffer stays taken until the arena goes; memory from the heap goes back.
    void deallocate(void* p) noexcept {
        if (!inBuffer(p)) ::operator delete(p);
    }

    // How many of this arena's allocations found the buffer full and took from the heap.
    std::size_t heapPieces() const { return heapPieces_; }

  private:
    // Both are seen wherever the arena is used: with the arena's bounds known to stay as they
    // were made, a compiler proves that a piece of the buffer never reaches operator delete.
    // (GCC, seeing a call it can't look into, warns that the buffer may be freed.)
    void* allocateOnHeap(std::size_t bytes) {
        ++heapPieces_;
        return ::operator new(bytes);
    }
    bool inBuffer(const void* p) const noexcept {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        return at >= reinterpret_cast<std::uintptr_t>(begin_) &&
               at < reinterpret_cast<std::uintptr_t>(end_);
    }

    std::byte* const begin_;
    std::byte* next_;  // the first byte not yet given out
    std::byte* const end_;
    std::size_t heapPieces_ = 0;
};

// The allocator of a standard container that draws from a FrameArena. One made without an
// arena takes from the heap, as a container built outside any frame expects.
template <typename T>
class FrameAllocator {
  public:
    using value_type = T;

    FrameAllocator() noexcept = default;
    // not explicit: an arena's address stands for its allocator, as in OwnedString(text, &arena)
    FrameAllocator(FrameArena* arena) noexcept : arena_(arena) {}
    template <typename U>
    FrameAllocator(const FrameAllocator<U>& other) noexcept : arena_(other.arena()) {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "the heap's alignment is enough");
        if (arena_ == nullptr) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(arena_->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t /*n*/) noexcept {
        if (arena_ == nullptr)
            ::operator delete(p);
        else
            arena_->deallocate(p);
    }

    FrameArena* arena() const noexcept { return arena_; }

    template <typename U>
    bool operator==(const FrameAllocator<U>& other) const noexcept {
        return arena_ == other.arena();
    }

  private:
    FrameArena* arena_ = nullptr;
};

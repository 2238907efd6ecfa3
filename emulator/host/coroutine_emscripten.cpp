// The script's fiber in a browser: an emscripten fiber. WebAssembly can't switch stacks, so a
// switch unwinds the running side's call stack into its asyncify buffer and rewinds the other's
// (the build links with -sASYNCIFY); the C stack of each side stays where it is.
#include <emscripten/fiber.h>

#include <memory>

#include "host/coroutine.h"

namespace emu {

namespace {
// The plug-in's deepest path is a handful of frames; its frame arena keeps its first piece on
// this stack.
constexpr std::size_t stackBytes = 1 << 20;
// What an unwound call stack takes: the live locals of every frame on it, a few hundred bytes
// for the script's deepest path.
constexpr std::size_t asyncifyBytes = 1 << 16;
}  // namespace

struct Coroutine::Impl {
    emscripten_fiber_t script;
    emscripten_fiber_t host;
    std::unique_ptr<char[]> scriptStack = std::make_unique<char[]>(stackBytes);
    std::unique_ptr<char[]> scriptUnwound = std::make_unique<char[]>(asyncifyBytes);
    std::unique_ptr<char[]> hostUnwound = std::make_unique<char[]>(asyncifyBytes);
    void (*entry)() = nullptr;
};

Coroutine::Coroutine(void (*entry)()) : impl_(std::make_unique<Impl>()) {
    impl_->entry = entry;
    emscripten_fiber_init(
        &impl_->script,
        [](void* self) {
            Coroutine& c = *static_cast<Coroutine*>(self);
            c.impl_->entry();
            c.finished_ = true;
            // a fiber's function must never return: there is nothing below it to return to
            emscripten_fiber_swap(&c.impl_->script, &c.impl_->host);
        },
        this, impl_->scriptStack.get(), stackBytes, impl_->scriptUnwound.get(), asyncifyBytes);
}

// A suspended fiber is freed as it stands, without unwinding, as the Windows fiber is.
Coroutine::~Coroutine() = default;

void Coroutine::resume() {
    if (finished_) return;
    // the host's side is whatever called in, so it is taken afresh at every switch
    emscripten_fiber_init_from_current_context(&impl_->host, impl_->hostUnwound.get(),
                                               asyncifyBytes);
    inside_ = true;
    emscripten_fiber_swap(&impl_->host, &impl_->script);
    inside_ = false;
}

void Coroutine::yield() {
    emscripten_fiber_swap(&impl_->script, &impl_->host);
}

}  // namespace emu

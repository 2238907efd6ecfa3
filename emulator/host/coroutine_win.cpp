// The script's fiber on Windows: a real one, as the script host runs its scripts on.
#include "host/coroutine.h"

#include <stdexcept>

#include "runtime/platform.h"  // <windows.h>

namespace emu {

namespace {
// The plug-in's deepest path is a handful of frames; Windows puts a guard page below the stack.
constexpr SIZE_T stackBytes = 1 << 20;
}  // namespace

struct Coroutine::Impl {
    void (*entry)();
    void* script = nullptr;  // the script's fiber
    void* host = nullptr;    // the host's thread as a fiber, once the script has run
};

Coroutine::Coroutine(void (*entry)()) : impl_(std::make_unique<Impl>()) {
    impl_->entry = entry;
    impl_->script = CreateFiber(
        stackBytes,
        [](void* self) {
            Coroutine& c = *static_cast<Coroutine*>(self);
            c.impl_->entry();
            c.finished_ = true;
            // a fiber's function must never return: that would end the thread
            SwitchToFiber(c.impl_->host);
        },
        this);
    if (impl_->script == nullptr) throw std::runtime_error("CreateFiber failed");
}

// A suspended fiber is deleted as it stands, without unwinding: the script host's fibers end
// the same way when the process does.
Coroutine::~Coroutine() {
    DeleteFiber(impl_->script);
    if (impl_->host != nullptr) ConvertFiberToThread();
}

void Coroutine::resume() {
    if (finished_) return;
    if (impl_->host == nullptr) {
        // the host's thread becomes a fiber to switch from, and a plain thread again at the end;
        // it is always the same thread that resumes
        impl_->host = ConvertThreadToFiber(nullptr);
        if (impl_->host == nullptr) throw std::runtime_error("ConvertThreadToFiber failed");
    }
    inside_ = true;
    SwitchToFiber(impl_->script);
    inside_ = false;
}

void Coroutine::yield() {
    SwitchToFiber(impl_->host);
}

}  // namespace emu

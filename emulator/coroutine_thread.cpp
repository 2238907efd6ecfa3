// The script on a thread of its own, handing control back and forth with two semaphores.
#include <semaphore>
#include <thread>

#include "coroutine.h"

namespace emu {

struct Coroutine::Impl {
    void (*entry)();
    std::binary_semaphore toScript{0};
    std::binary_semaphore toHost{0};
    std::thread thread;
};

Coroutine::Coroutine(void (*entry)()) : impl_(std::make_unique<Impl>()) {
    impl_->entry = entry;
}

Coroutine::~Coroutine() {
    // measurement only: the thread is left blocked for the life of the process
    if (impl_->thread.joinable()) impl_->thread.detach();
    (void)impl_.release();
}

void Coroutine::resume() {
    if (finished_) return;
    inside_ = true;
    if (!impl_->thread.joinable()) {
        impl_->thread = std::thread([this] {
            impl_->toScript.acquire();
            impl_->entry();
            finished_ = true;
            impl_->toHost.release();
        });
    }
    impl_->toScript.release();
    impl_->toHost.acquire();
    inside_ = false;
}

void Coroutine::yield() {
    impl_->toHost.release();
    impl_->toScript.acquire();
}

}  // namespace emu

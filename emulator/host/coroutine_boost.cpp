#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#include "host/coroutine.h"

#if defined(__SANITIZE_ADDRESS__)
#define RETINUE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RETINUE_ASAN 1
#endif
#endif

#if defined(RETINUE_ASAN)
#include <sanitizer/common_interface_defs.h>
#endif

namespace ctx = boost::context;

namespace emu {

namespace {
// Thrown out of yield() to unwind a script that is being destroyed.
struct Unwind {};

// The plug-in's deepest path is a handful of frames; the guard page catches a runaway.
constexpr std::size_t stackBytes = 1 << 20;

// AddressSanitizer keeps its own idea of which stack is running; every switch tells it.
struct StackSwitch {
#if defined(RETINUE_ASAN)
    void* fakeStack = nullptr;
    const void* bottom = nullptr;
    std::size_t size = 0;

    void leave(const StackSwitch& to) {
        __sanitizer_start_switch_fiber(&fakeStack, to.bottom, to.size);
    }
    void leaveForGood(const StackSwitch& to) {
        __sanitizer_start_switch_fiber(nullptr, to.bottom, to.size);
    }
    void arrive(StackSwitch& from) {
        __sanitizer_finish_switch_fiber(fakeStack, &from.bottom, &from.size);
    }
#else
    void leave(const StackSwitch&) {}
    void leaveForGood(const StackSwitch&) {}
    void arrive(StackSwitch&) {}
#endif
};

// Hands out the guarded stack and remembers where it lies.
struct RecordingStack {
    ctx::protected_fixedsize_stack stacks{stackBytes};
    StackSwitch* record;

    ctx::stack_context allocate() {
        ctx::stack_context sc = stacks.allocate();
#if defined(RETINUE_ASAN)
        record->bottom = static_cast<char*>(sc.sp) - sc.size;
        record->size = sc.size;
#endif
        return sc;
    }
    void deallocate(ctx::stack_context& sc) noexcept {
        stacks.deallocate(sc);
    }
};
}  // namespace

struct Coroutine::Impl {
    ctx::fiber script;  // the suspended script, while the host runs
    ctx::fiber host;    // the suspended host, while the script runs
    StackSwitch scriptStack;
    StackSwitch hostStack;
};

Coroutine::Coroutine(void (*entry)()) : impl_(std::make_unique<Impl>()) {
    impl_->script = ctx::fiber(std::allocator_arg, RecordingStack{{}, &impl_->scriptStack},
                               [this, entry](ctx::fiber&& host) {
                                   impl_->scriptStack.arrive(impl_->hostStack);
                                   impl_->host = std::move(host);
                                   try {
                                       entry();
                                   } catch (const Unwind&) {
                                   }
                                   finished_ = true;
                                   impl_->scriptStack.leaveForGood(impl_->hostStack);
                                   return std::move(impl_->host);
                               });
}

// A suspended script is unwound here, its objects destroyed on its own stack.
Coroutine::~Coroutine() {
    if (!impl_->script || finished_) return;
    unwinding_ = true;
    resume();
}

void Coroutine::resume() {
    if (finished_) return;
    inside_ = true;
    impl_->hostStack.leave(impl_->scriptStack);
    impl_->script = std::move(impl_->script).resume();
    impl_->hostStack.arrive(impl_->scriptStack);
    inside_ = false;
}

void Coroutine::yield() {
    impl_->scriptStack.leave(impl_->hostStack);
    impl_->host = std::move(impl_->host).resume();
    impl_->scriptStack.arrive(impl_->hostStack);
    if (unwinding_) throw Unwind{};
}

}  // namespace emu

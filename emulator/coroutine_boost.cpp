#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#include "coroutine.h"

namespace ctx = boost::context;

namespace emu {

namespace {
// The plug-in's deepest path is a handful of frames; the guard page catches a runaway.
constexpr std::size_t stackBytes = 1 << 20;
}  // namespace

struct Coroutine::Impl {
    ctx::fiber script;  // the suspended script, while the host runs
    ctx::fiber host;    // the suspended host, while the script runs
};

Coroutine::Coroutine(void (*entry)()) : impl_(std::make_unique<Impl>()) {
    impl_->script = ctx::fiber(std::allocator_arg, ctx::protected_fixedsize_stack(stackBytes),
                               [this, entry](ctx::fiber&& host) {
                                   impl_->host = std::move(host);
                                   entry();
                                   finished_ = true;
                                   return std::move(impl_->host);
                               });
}

Coroutine::~Coroutine() = default;

void Coroutine::resume() {
    if (finished_) return;
    inside_ = true;
    impl_->script = std::move(impl_->script).resume();
    inside_ = false;
}

void Coroutine::yield() {
    impl_->host = std::move(impl_->host).resume();
}

}  // namespace emu

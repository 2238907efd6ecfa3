// The script's fiber: the host resumes it once a frame and it yields back from scriptWait.
#pragma once

#include <memory>

namespace emu {

class Coroutine {
  public:
    // Makes a coroutine that will run `entry` on a stack of its own; nothing runs yet.
    explicit Coroutine(void (*entry)());
    // One that is suspended is unwound by the Boost backend, so the objects on its stack are
    // destroyed; the Windows and emscripten fiber backends free its stack as it stands.
    ~Coroutine();
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    // Runs the coroutine until it yields or its entry returns. Host side only.
    void resume();
    // Suspends the running coroutine and returns to the host. Coroutine side only.
    void yield();
    // True while the coroutine itself is running.
    bool inside() const { return inside_; }
    // True once the entry has returned.
    bool finished() const { return finished_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool inside_ = false;
    bool finished_ = false;
    [[maybe_unused]] bool unwinding_ = false;  // the Boost backend unwinds a script it destroys
};

}  // namespace emu

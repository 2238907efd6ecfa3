// Bytes written on a thread of their own, so that the work of writing them (compressing them,
// mostly) runs beside the work of making the next ones: they are gathered into a buffer, and a
// full one goes to the thread while the next fills.
#pragma once

#include <functional>
#include <memory>

#include "record/trace.h"

namespace emu {

class ThreadedOutput : public ByteOutput {
  public:
    virtual ~ThreadedOutput() = default;  // finishes
    // Hands on what is gathered and waits for the thread to have written it all; the output it
    // writes is then the caller's again.
    virtual void finish() = 0;
    // That output had failed when the thread last looked: what is written is dropped.
    virtual bool failed() const = 0;
};

// A threaded output into `out`, which is written on its thread alone until finish(); `failed`,
// asked there after each buffer, says whether `out` has failed. Null on a host built without
// threads: the Windows host, whose MinGW-w64 libstdc++ has none.
std::unique_ptr<ThreadedOutput> makeThreadedOutput(ByteOutput& out, std::function<bool()> failed);

}  // namespace emu

// What must hold after every frame, however the keys are mashed: checked by the key storms and
// the fuzzer alike.
#pragma once

#include <cstdint>
#include <string>

#include "host.h"

class FrameInvariants {
  public:
    // Checks the frame just run: the events it added to `host`'s trace and the state after it.
    // Returns the first invariant it breaks, or "" when all hold. The caller may clear the
    // host's events between frames.
    std::string check(const emu::Host& host);

  private:
    std::uint32_t lastReadingTick_ = 0;
    bool lastReadingActed_ = false;
    bool readBefore_ = false;
};

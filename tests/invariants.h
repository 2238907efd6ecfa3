// What must hold after every frame, however the keys are mashed: checked by the key storms and
// the fuzzer alike.
#pragma once

#include <cstdint>
#include <string>

#include "host/event_log.h"
#include "host/host.h"

class FrameInvariants {
  public:
    // Checks the frame just run: the events it added to `trace` and the state after it.
    // Returns the first invariant it breaks, or "" when all hold. The caller may clear the
    // trace between frames.
    std::string check(const emu::Host& host, const emu::EventLog& trace);

  private:
    std::uint32_t lastReadingTick_ = 0;
    bool lastReadingActed_ = false;
    bool readBefore_ = false;
};

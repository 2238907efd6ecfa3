/*
 * Runs the host one frame at a time and listens to its events. runFrame clears the frame's counts,
 * record fills them as the host reports, and the totals then tell whether the frame was quiet. Key
 * readings pass on to the held keys, which decide what goes up afterwards.
 */
#include "play/play_session.h"

#include <stdexcept>
#include <string_view>

#include "record/current_ped.h"
#include "record/trace.h"

namespace emu {

PlaySession::PlaySession(Host& host) : host_(host) {
    // Every bit must be there: a kind left out would keep its count at 0, and quiet frames would
    // be misjudged.
    if ((host_.options().events & events) != events)
        throw std::logic_error(
            "a play session needs a host that tells native calls and key readings");
    host_.attach(*this);
}

PlaySession::~PlaySession() {
    host_.detach(*this);
}

void PlaySession::report(std::int32_t vk) {
    if (held_.report(vk, static_cast<std::uint32_t>(host_.elapsed())))
        host_.keyAt(host_.elapsed(), vk, true);
}

void PlaySession::runFrame() {
    frameCalls_ = frameDrawing_ = frameReadings_ = frameWaits_ = 0;
    frameLongWait_ = false;
    const std::uint64_t start = host_.elapsed();
    host_.runFrame();
    // the game's loop between menus waits a frame at a time; a longer wait is the spawn's
    const bool quiet =
        frameWaits_ > 0 && !frameLongWait_ && frameCalls_ == 0 && frameReadings_ == 0;
    // Only the first of a run of quiet frames sets the start, so the countdown goes on instead of
    // restarting each frame.
    if (quiet && !quiet_) quietSince_ = start;
    quiet_ = quiet;
    for (const std::int32_t vk : held_.endFrame(static_cast<std::uint32_t>(host_.elapsed())))
        host_.keyAt(host_.elapsed(), vk, false);
}

void PlaySession::record(const EventView& e) {
    if (e.kind == EventKind::fault) keep("fault: " + std::string(e.what));
    if (e.kind == EventKind::wait) {
        ++frameWaits_;
        frameLongWait_ = frameLongWait_ || e.ms > 0;
    }
    if (e.kind == EventKind::key) {
        ++frameReadings_;
        held_.read(e.vk, e.down);
    }
    if (e.kind != EventKind::native) return;
    const NativeCall& call = *e.call;
    ++frameCalls_;
    current_ = currentPedAfter(current_, call);
    if (call.native != nullptr && call.native->role == Role::draws) {
        ++frameDrawing_;
        return;
    }
    keep("frame " + std::to_string(e.frame) + "  " + callText(call));
}

std::uint32_t PlaySession::endIgnoredFor() const {
    if (!quiet_) return 0;
    const std::uint64_t passed = host_.elapsed() - quietSince_;
    // Quiet since 5000 and now at 6500 gives 500; from 7000 on it stays at 1, as 0 means End is
    // read.
    return passed < endIgnoredMs ? static_cast<std::uint32_t>(endIgnoredMs - passed) : 1;
}

void PlaySession::keep(std::string line) {
    calls_.push_back(std::move(line));
    if (calls_.size() > keptCalls) calls_.pop_front();
}

}  // namespace emu

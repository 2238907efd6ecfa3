/*
 * Keeps the held keys in the order they went down: report adds one or refreshes its time, read
 * marks what the frame found, and endFrame picks the keys to let go and clears the marks for the
 * next frame.
 */
#include "play/held_keys.h"

#include <algorithm>

namespace emu {

bool HeldKeys::report(std::int32_t vk, std::uint32_t ms) {
    for (Hold& h : holds_) {
        if (h.vk == vk) {
            h.lastMs = ms;
            return false;
        }
    }
    holds_.push_back(Hold{vk, ms});
    return true;
}

void HeldKeys::read(std::int32_t vk, bool down) {
    frameRead_ = true;
    for (Hold& h : holds_) {
        if (h.vk == vk) {
            h.readAtAll = true;
            h.readDown = h.readDown || down;
        }
    }
}

std::vector<std::int32_t> HeldKeys::endFrame(std::uint32_t ms) {
    std::vector<std::int32_t> out;
    // unsigned differences, so a clock that wraps still counts forwards
    std::erase_if(holds_, [&](Hold& h) {
        // In frames that read nothing, a key reported at 1000 stays at 1299 and goes up at 1300;
        // without frameRead_ the first such frame would drop it.
        const bool up = h.readDown || (frameRead_ && !h.readAtAll) || ms - h.lastMs >= unreadMs;
        h.readDown = h.readAtAll = false;
        if (up) out.push_back(h.vk);
        return up;
    });
    frameRead_ = false;
    return out;
}

bool HeldKeys::held(std::int32_t vk) const {
    return std::any_of(holds_.begin(), holds_.end(), [vk](const Hold& h) { return h.vk == vk; });
}

std::vector<std::int32_t> HeldKeys::keys() const {
    std::vector<std::int32_t> out;
    for (const Hold& h : holds_)
        out.push_back(h.vk);
    return out;
}

}  // namespace emu

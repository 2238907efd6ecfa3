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

std::vector<std::int32_t> HeldKeys::lapse(std::uint32_t ms) {
    std::vector<std::int32_t> out;
    // unsigned differences, so a clock that wraps still counts forwards
    std::erase_if(holds_, [&](const Hold& h) {
        const bool over = ms - h.lastMs >= holdMs;
        if (over) out.push_back(h.vk);
        return over;
    });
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

// The Windows host draws no pictures: it runs scenarios, and has no cairo.
#include "picture/animation.h"
#include "picture/picture.h"

namespace emu {

bool picturesDrawn() {
    return false;
}

std::string pictureOf(const Screen& /*screen*/) {
    return {};
}

std::string animationOf(const std::vector<AnimationFrame>& /*frames*/) {
    return {};
}

}  // namespace emu

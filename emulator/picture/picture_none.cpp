// The Windows host draws no pictures: it runs scenarios, and has no cairo.
#include "picture/picture.h"

namespace emu {

bool picturesDrawn() {
    return false;
}

std::string pictureOf(const Screen& /*screen*/) {
    return {};
}

}  // namespace emu

#include "record/current_ped.h"

#include <string_view>

namespace emu {

std::int32_t currentPedAfter(std::int32_t current, const NativeCall& call) {
    const std::string_view name = call.name();
    if (name == "ped_create") return static_cast<std::int32_t>(call.result[0]);
    // the delete writes 0 back through the address of the handle it was given
    if (name == "ped_delete" && call.count > 0 && call.outBefore[0] == current &&
        call.outAfter[0] == 0)
        return 0;
    return current;
}

}  // namespace emu

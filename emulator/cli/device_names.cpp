#include "cli/device_names.h"

#include <algorithm>

namespace emu {

std::string windowsDevice(std::string_view path) {
    const std::size_t folder = path.find_last_of("/\\");
    std::string_view name = folder == std::string_view::npos ? path : path.substr(folder + 1);
    if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);  // a drive: C:nul
    name = name.substr(0, name.find_first_of(".:"));
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    if (name.size() != 3 && name.size() != 4) return "";
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    if (upper == "NUL" || upper == "CON" || upper == "AUX" || upper == "PRN") return upper;
    const bool port = upper.starts_with("COM") || upper.starts_with("LPT");
    return port && upper.size() == 4 && upper[3] >= '1' && upper[3] <= '9' ? upper : "";
}

std::string deviceRefusal([[maybe_unused]] std::string_view path) {
#ifdef _WIN32
    const std::string device = windowsDevice(path);
    if (!device.empty())
        return device +
               " names a device on Windows, in any folder and with any extension; give "
               "the file another name";
#endif
    return "";
}

}  // namespace emu

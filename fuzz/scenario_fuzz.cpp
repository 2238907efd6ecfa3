// Fuzzes the scenario parser: any text either parses or is refused with a line number inside
// the text, or as a whole when it is larger than a scenario may be; nothing else may happen.
// What parses is written back as text that parses again to a scenario that writes the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "record/limits.h"
#include "record/scenario.h"

namespace {

// A scenario's text as scenarioText wrote it parses, and writes the same text again.
void writtenBack(const std::string& written) {
    try {
        if (emu::scenarioText(emu::parseScenario(written)) != written) std::abort();
    } catch (const emu::ScenarioError&) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const emu::Scenario scenario = emu::parseScenario(text);
        for (const emu::KeyChange& k : scenario.keys)
            if (k.vk < 1 || k.vk > 0xfe) std::abort();
        writtenBack(emu::scenarioText(scenario));
    } catch (const emu::ScenarioError& e) {
        std::size_t lines = 1;
        for (const char c : text)
            lines += c == '\n' ? 1 : 0;
        const bool tooLarge = size > emu::limits::scenarioBytes.value;
        if (e.line < (tooLarge ? 0 : 1) || static_cast<std::size_t>(e.line) > lines) std::abort();
    }
    return 0;
}

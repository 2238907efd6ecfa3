// The one place of the page that catches an exception: a scenario it can't read is told to the
// player, not thrown into the browser. Built with exceptions on where they are off by default.
#include "web/web_session.h"

namespace emu {

bool readScenario(std::string_view text, const std::string& fileName, Scenario& scenario,
                  std::string& error) {
    try {
        scenario = parseScenario(text);
        return true;
    } catch (const ScenarioError& e) {
        error = scenarioErrorLine(fileName, e);
        return false;
    }
}

}  // namespace emu

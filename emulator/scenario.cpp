/*
 * Turns a scenario's text into timed key changes and an end time, then hands the changes to a
 * host. parseScenario takes one line at a time, splits it into words and checks them through small
 * helpers that throw ScenarioError with the line number, so the first bad line ends the parse and
 * no partial scenario comes back. schedule is a separate step on the finished Scenario; it passes
 * on the keys alone, so stopping at endMs is left to the caller.
 */
#include "scenario.h"

#include <charconv>

#include "host.h"

namespace emu {

namespace {

// The words are views into `line`, not copies, so they last only as long as the caller's text.
// '\r' counts as a blank, which lets a file with CRLF line ends read the same.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Trailing blanks bring the loop here with `start` at the end of the line; the test keeps
        // an empty word out.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole text must be a number: from_chars stops at the first character that isn't a digit, so
// "12x" fails the `end` test. A sign, or a value past 32 bits, fails through `error`.
bool parseNumber(std::string_view text, std::uint32_t& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::uint32_t time(int line, std::string_view text) {
    std::uint32_t ms = 0;
    if (!parseNumber(text, ms))
        throw ScenarioError(line, "'" + std::string(text) + "' is not a time in milliseconds");
    return ms;
}

std::int32_t key(int line, std::string_view text) {
    const std::int32_t vk = parseKey(text);
    if (vk < 0) throw ScenarioError(line, "unknown key '" + std::string(text) + "'");
    return vk;
}

void expectWords(int line, const std::vector<std::string_view>& w, std::size_t least,
                 std::size_t most, const char* form) {
    if (w.size() < least || w.size() > most)
        throw ScenarioError(line, std::string("expected '") + form + "'");
}

}  // namespace

std::int32_t parseKey(std::string_view name) {
    if (name == "END") return 0x23;
    if (name == "BACK") return 0x08;
    // "NUMPAD5" gives 0x60 + 5 = 0x65.
    if (name.size() == 7 && name.substr(0, 6) == "NUMPAD" && name[6] >= '0' && name[6] <= '9')
        return 0x60 + (name[6] - '0');
    std::uint32_t code = 0;
    if (name.size() > 2 && (name.substr(0, 2) == "0x" || name.substr(0, 2) == "0X") &&
        parseNumber(name.substr(2), code, 16) && code >= 1 && code <= 0xfe)
        return static_cast<std::int32_t>(code);
    return -1;
}

Scenario parseScenario(std::string_view text) {
    Scenario scenario;
    bool ended = false;
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t newline = text.find('\n');
        std::string_view current = text.substr(0, newline);
        // A last line without a newline leaves `text` empty, which ends the loop.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (const std::size_t hash = current.find('#'); hash != std::string_view::npos)
            current = current.substr(0, hash);

        const std::vector<std::string_view> w = words(current);
        if (w.empty()) continue;
        if (w[0] == "end") {
            expectWords(line, w, 2, 2, "end MS");
            if (ended) throw ScenarioError(line, "a second end line");
            scenario.endMs = time(line, w[1]);
            ended = true;
        } else if (w[0] == "at") {
            expectWords(line, w, 4, 5, "at MS down|up|tap KEY [HOLD_MS]");
            const std::uint32_t ms = time(line, w[1]);
            const std::int32_t vk = key(line, w[3]);
            if (w[2] == "tap") {
                const std::uint32_t hold = w.size() == 5 ? time(line, w[4]) : 50;
                // Tested by subtraction because ms + hold itself could wrap past 32 bits and put
                // the release before the press.
                if (hold > UINT32_MAX - ms) throw ScenarioError(line, "the tap ends too late");
                scenario.keys.push_back({ms, vk, true});
                // "at 1000 tap END" becomes a press at 1000 and a release at 1050. A later line
                // may name an earlier time, so the list isn't necessarily sorted by time.
                scenario.keys.push_back({ms + hold, vk, false});
            } else if ((w[2] == "down" || w[2] == "up") && w.size() == 4) {
                scenario.keys.push_back({ms, vk, w[2] == "down"});
            } else {
                throw ScenarioError(line, "expected 'at MS down|up|tap KEY [HOLD_MS]'");
            }
        } else {
            throw ScenarioError(line, "unknown instruction '" + std::string(w[0]) + "'");
        }
    }
    // An empty text has had no line counted, and line numbers start at 1.
    if (!ended) throw ScenarioError(line == 0 ? 1 : line, "no 'end MS' line");
    return scenario;
}

void schedule(const Scenario& scenario, Host& host) {
    for (const KeyChange& k : scenario.keys)
        host.keyAt(k.ms, k.vk, k.down);
}

}  // namespace emu

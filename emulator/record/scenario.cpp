#include "record/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/float_text.h"
#include "base/quote.h"
#include "game/keys.h"
#include "host/host.h"

namespace emu {

namespace {

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A whole number, or why not: no number at all ("'-1' is not a tick count"), or one past what
// `what` holds ("'4294967296' is out of range: a tick count is at most 4294967295").
template <typename Unsigned>
Unsigned whole(int line, std::string_view text, const char* what) {
    Unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool number = !text.empty() && end == text.data() + text.size();
    if (number && error == std::errc()) return value;
    if (number && error == std::errc::result_out_of_range)
        throw ScenarioError(line, quotedWord(text) + " is out of range: " + what + " is at most " +
                                      std::to_string(std::numeric_limits<Unsigned>::max()));
    throw ScenarioError(line, quotedWord(text) + " is not " + what);
}

std::uint64_t time(int line, std::string_view text) {
    return whole<std::uint64_t>(line, text, "a time in milliseconds");
}

std::int32_t key(int line, std::string_view text) {
    const std::int32_t vk = parseKey(text);
    if (vk < 0) throw ScenarioError(line, "unknown key " + quotedWord(text));
    return vk;
}

float decimal(int line, std::string_view text) {
    float value = 0;
    const auto [end, error] = floatFromChars(text.data(), text.data() + text.size(), value);
    const bool number = !text.empty() && end == text.data() + text.size();
    if (number && error == std::errc::result_out_of_range)
        throw ScenarioError(line, quotedWord(text) + " is out of range: " + floatRange());
    if (!number || error != std::errc() || !std::isfinite(value))
        throw ScenarioError(line, quotedWord(text) + " is not a number");
    return value;
}

std::string modelName(int line, std::string_view text) {
    for (const char* known : knownModelNames())
        if (text == known) return std::string(text);
    throw ScenarioError(line, "unknown model " + quotedWord(text));
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Whether a carriage return comes before more of the line: one that isn't the end of a line
// feed's \r\n, as in a file whose lines end in carriage returns alone.
bool endsLinesWithReturns(std::string_view line) {
    const std::size_t at = line.find('\r');
    return at != std::string_view::npos &&
           line.find_first_not_of(" \t\r", at) != std::string_view::npos;
}

void expectWords(int line, const std::vector<std::string_view>& w, std::size_t least,
                 std::size_t most, const char* form) {
    if (w.size() < least || w.size() > most)
        throw ScenarioError(line, std::string("expected '") + form + "'");
}

}  // namespace

Scenario parseScenario(std::string_view text) {
    Scenario scenario;
    bool ended = false;
    int line = 0;
    int endLine = 0;
    // the line of each instruction that sets one thing, so that a second one is refused
    int startTickLine = 0, loadFramesLine = 0, positionLine = 0, headingLine = 0;
    const auto once = [&](int& seen, std::string_view what) {
        if (seen != 0)
            throw ScenarioError(line, "a second " + std::string(what) +
                                          " line; the first is line " + std::to_string(seen));
        seen = line;
    };
    struct Timed {
        int line;
        std::uint64_t ms;
    };
    std::vector<Timed> keyLines;

    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        throw ScenarioError(1, "the file is UTF-16, by its byte-order mark; a scenario is UTF-8");
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    while (!text.empty()) {
        ++line;
        const std::size_t newline = text.find('\n');
        std::string_view current = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (current.starts_with(byteOrderMark))
            throw ScenarioError(line, line == 1 ? "a second byte-order mark (U+FEFF); a file "
                                                  "starts with one at most"
                                                : "a byte-order mark (U+FEFF) starts the line; "
                                                  "only the file may start with one");
        if (endsLinesWithReturns(current))
            throw ScenarioError(line,
                                "a carriage return alone ends a line here; a scenario's lines "
                                "end with a line feed (\\n or \\r\\n)");
        if (const std::size_t hash = current.find('#'); hash != std::string_view::npos)
            current = current.substr(0, hash);

        const std::vector<std::string_view> w = words(current);
        if (w.empty()) continue;
        if (w[0] == "end") {
            expectWords(line, w, 2, 2, "end MS");
            if (ended) throw ScenarioError(line, "a second end line");
            scenario.endMs = time(line, w[1]);
            ended = true;
            endLine = line;
        } else if (w[0] == "at") {
            expectWords(line, w, 4, 5, "at MS down|up|tap KEY [HOLD_MS]");
            const std::uint64_t ms = time(line, w[1]);
            const std::int32_t vk = key(line, w[3]);
            keyLines.push_back({line, ms});
            if (w[2] == "tap") {
                const std::uint64_t hold = w.size() == 5 ? time(line, w[4]) : 50;
                if (hold == 0)
                    throw ScenarioError(line,
                                        "a tap is held for 1 ms at least: a key down and up "
                                        "at once is never seen");
                if (hold > UINT64_MAX - ms) throw ScenarioError(line, "the tap ends too late");
                scenario.keys.push_back({ms, vk, true});
                scenario.keys.push_back({ms + hold, vk, false});
            } else if ((w[2] == "down" || w[2] == "up") && w.size() == 4) {
                scenario.keys.push_back({ms, vk, w[2] == "down"});
            } else {
                throw ScenarioError(line, "expected 'at MS down|up|tap KEY [HOLD_MS]'");
            }
        } else if (w[0] == "model-missing") {
            expectWords(line, w, 2, 2, "model-missing NAME");
            scenario.world.missingModels.push_back(modelName(line, w[1]));
        } else if (w[0] == "model-invalid") {
            expectWords(line, w, 2, 2, "model-invalid NAME");
            scenario.world.invalidModels.push_back(modelName(line, w[1]));
        } else if (w[0] == "model-load-never") {
            expectWords(line, w, 2, 2, "model-load-never NAME");
            scenario.world.neverLoadingModels.push_back(modelName(line, w[1]));
        } else if (w[0] == "start-tick") {
            expectWords(line, w, 2, 2, "start-tick N");
            once(startTickLine, "start-tick");
            scenario.startTick = whole<std::uint32_t>(line, w[1], "a tick count");
        } else if (w[0] == "model-load-frames") {
            expectWords(line, w, 2, 2, "model-load-frames N");
            once(loadFramesLine, "model-load-frames");
            scenario.world.modelLoadFrames = whole<std::uint32_t>(line, w[1], "a frame count");
        } else if (w[0] == "player-position") {
            expectWords(line, w, 4, 4, "player-position X Y Z");
            once(positionLine, "player-position");
            scenario.world.playerPosition =
                Vec3{decimal(line, w[1]), decimal(line, w[2]), decimal(line, w[3])};
        } else if (w[0] == "player-heading") {
            expectWords(line, w, 2, 2, "player-heading DEG");
            once(headingLine, "player-heading");
            scenario.world.playerHeading = decimal(line, w[1]);
        } else {
            throw ScenarioError(line, "unknown instruction " + quotedWord(w[0]));
        }
    }
    if (!ended) throw ScenarioError(line == 0 ? 1 : line, "no 'end MS' line");
    // a key change at the end or later would never take effect: the last frame starts before it
    for (const Timed& k : keyLines)
        if (k.ms >= scenario.endMs)
            throw ScenarioError(k.line, "at " + std::to_string(k.ms) + " is not before the end, " +
                                            std::to_string(scenario.endMs) + " ms (line " +
                                            std::to_string(endLine) + ")");
    return scenario;
}

void schedule(const Scenario& scenario, Host& host) {
    World& world = host.world();
    const WorldLines& lines = scenario.world;
    for (const std::string& name : lines.missingModels)
        world.models.erase(hashKey(name));
    for (const std::string& name : lines.invalidModels)
        if (Model* m = world.model(name)) m->valid = false;
    for (const std::string& name : lines.neverLoadingModels)
        if (Model* m = world.model(name)) m->neverLoads = true;
    if (lines.modelLoadFrames) world.modelLoadFrames = *lines.modelLoadFrames;
    if (lines.playerPosition) world.player.position = *lines.playerPosition;
    if (lines.playerHeading) world.player.heading = *lines.playerHeading;

    // sorted once here, so that a file out of time order costs no more than one in order
    std::vector<KeyChange> keys = scenario.keys;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const KeyChange& a, const KeyChange& b) { return a.ms < b.ms; });
    for (const KeyChange& k : keys)
        host.keyAt(k.ms, k.vk, k.down);
}

}  // namespace emu

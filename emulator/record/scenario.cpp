#include "record/scenario.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <span>

#include "base/float_text.h"
#include "base/quote.h"
#include "game/keys.h"
#include "host/host.h"
#include "record/limits.h"

namespace emu {

namespace {

constexpr std::uint64_t defaultTapMs = 50;  // how long a tap holds its key, unless it says

// The words of `line` into `out`, which is kept from line to line.
void words(std::string_view line, std::vector<std::string_view>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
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

// MS or MSxCOUNT: COUNT frames of MS ms each.
FrameRun frameRun(int line, std::string_view text) {
    const std::size_t x = text.find('x');
    const std::string_view ms = text.substr(0, x);
    const std::string_view count =
        x == std::string_view::npos ? std::string_view("1") : text.substr(x + 1);
    const auto digits = [](std::string_view t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const auto notFrames = [&] {
        return ScenarioError(line, quotedWord(text) +
                                       " is not frames: MS or MSxCOUNT, each a "
                                       "whole number of 1 or more");
    };
    if (!digits(ms) || !digits(count)) throw notFrames();
    const FrameRun run{whole<std::uint32_t>(line, ms, "a frame's length in ms"),
                       whole<std::uint64_t>(line, count, "a count of frames")};
    if (run.ms == 0 || run.count == 0) throw notFrames();
    return run;
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Whether a carriage return comes before more of the line: one that isn't the end of a line
// feed's \r\n, as in a file whose lines end in carriage returns alone.
bool endsLinesWithReturns(std::string_view line) {
    const std::size_t at = line.find('\r');
    return at != std::string_view::npos &&
           line.find_first_not_of(" \t\r", at) != std::string_view::npos;
}

// A scenario as it is read, line by line.
struct Reader {
    Scenario scenario;
    int line = 0;  // the line being read, from 1
    struct Timed {
        int line;
        std::uint64_t ms;
    };
    std::vector<Timed> keyLines;  // each key line's time, held to the end once it is known
    int endLine = 0;
};

using Words = std::span<const std::string_view>;  // a line's words after its instruction

void readAt(Reader& r, Words w) {
    const std::uint64_t ms = time(r.line, w[0]);
    const std::int32_t vk = key(r.line, w[2]);
    r.keyLines.push_back({r.line, ms});
    std::vector<KeyChange>& keys = r.scenario.keys;
    if (w[1] == "tap") {
        const std::uint64_t hold = w.size() == 4 ? time(r.line, w[3]) : defaultTapMs;
        if (hold == 0)
            throw ScenarioError(r.line,
                                "a tap is held for 1 ms at least: a key down and up at once is "
                                "never seen");
        if (hold > UINT64_MAX - ms) throw ScenarioError(r.line, "the tap ends too late");
        keys.push_back({ms, vk, true});
        keys.push_back({ms + hold, vk, false});
    } else if ((w[1] == "down" || w[1] == "up") && w.size() == 3) {
        keys.push_back({ms, vk, w[1] == "down"});
    } else {
        throw ScenarioError(r.line, "expected 'at MS down|up|tap KEY [HOLD_MS]'");
    }
    if (keys.size() > limits::keyChanges.value)
        throw ScenarioError(r.line, refusal(limits::keyChanges));
}

void readEnd(Reader& r, Words w) {
    r.scenario.endMs = time(r.line, w[0]);
    if (r.scenario.endMs > limits::endMs.value) throw ScenarioError(r.line, refusal(limits::endMs));
    r.endLine = r.line;
}

// Frames of one length in a row are one run, however many words list them.
void readFrames(Reader& r, Words w) {
    std::vector<FrameRun>& runs = r.scenario.frames;
    for (const std::string_view word : w) {
        const FrameRun run = frameRun(r.line, word);
        if (!runs.empty() && runs.back().ms == run.ms &&
            runs.back().count <= UINT64_MAX - run.count)
            runs.back().count += run.count;
        else
            runs.push_back(run);
        if (runs.size() > limits::frameRuns.value)
            throw ScenarioError(r.line, refusal(limits::frameRuns));
    }
}

// A model line: the model joins `models`, once however often it is named.
template <std::vector<std::string> WorldLines::*models>
void readModel(Reader& r, Words w) {
    std::vector<std::string>& named = r.scenario.world.*models;
    std::string name = modelName(r.line, w[0]);
    // named again, it is as named once: the world it sets is the same
    if (std::find(named.begin(), named.end(), name) == named.end())
        named.push_back(std::move(name));
}

void readStartTick(Reader& r, Words w) {
    r.scenario.startTick = whole<std::uint32_t>(r.line, w[0], "a tick count");
}

void readLoadFrames(Reader& r, Words w) {
    r.scenario.world.modelLoadFrames = whole<std::uint32_t>(r.line, w[0], "a frame count");
}

void readPosition(Reader& r, Words w) {
    r.scenario.world.playerPosition =
        Vec3{decimal(r.line, w[0]), decimal(r.line, w[1]), decimal(r.line, w[2])};
}

void readHeading(Reader& r, Words w) {
    r.scenario.world.playerHeading = decimal(r.line, w[0]);
}

// The instructions of a scenario's lines, each read by its row.
struct Instruction {
    std::string_view name;
    std::string_view form;    // the line as it should be, which a refusal quotes
    std::size_t least, most;  // how many words may follow the name
    bool once;                // it sets one thing, so a second line of it is refused
    void (*read)(Reader&, Words);
};

constexpr std::size_t anyNumber = SIZE_MAX;

constexpr Instruction instructions[] = {
    {"at", "at MS down|up|tap KEY [HOLD_MS]", 3, 4, false, readAt},
    {"end", "end MS", 1, 1, true, readEnd},
    {"frames", "frames MS[xCOUNT]...", 1, anyNumber, false, readFrames},
    {"model-missing", "model-missing NAME", 1, 1, false, readModel<&WorldLines::missingModels>},
    {"model-invalid", "model-invalid NAME", 1, 1, false, readModel<&WorldLines::invalidModels>},
    {"model-load-never", "model-load-never NAME", 1, 1, false,
     readModel<&WorldLines::neverLoadingModels>},
    {"start-tick", "start-tick N", 1, 1, true, readStartTick},
    {"model-load-frames", "model-load-frames N", 1, 1, true, readLoadFrames},
    {"player-position", "player-position X Y Z", 3, 3, true, readPosition},
    {"player-heading", "player-heading DEG", 1, 1, true, readHeading},
};

// The line's own text: the bytes before its line feed, less a comment; a byte-order mark or a
// carriage return where a line can't have one is refused. `fed` says a line feed ends it, so a
// carriage return just before it is the line's end, \r\n, which its length leaves out.
std::string_view lineText(int line, std::string_view text, bool fed) {
    const std::size_t length = text.size() - (fed && text.ends_with('\r') ? 1 : 0);
    if (length > limits::lineBytes.value) throw ScenarioError(line, refusal(limits::lineBytes));
    if (text.starts_with(byteOrderMark))
        throw ScenarioError(line, line == 1 ? "a second byte-order mark (U+FEFF); a file "
                                              "starts with one at most"
                                            : "a byte-order mark (U+FEFF) starts the line; "
                                              "only the file may start with one");
    if (endsLinesWithReturns(text))
        throw ScenarioError(line,
                            "a carriage return alone ends a line here; a scenario's lines end "
                            "with a line feed (\\n or \\r\\n)");
    return text.substr(0, text.find('#'));
}

}  // namespace

Scenario parseScenario(std::string_view text) {
    Reader r;
    // the line of each instruction read so far, so that a second of one that sets one thing is
    // refused
    std::array<int, std::size(instructions)> seen{};
    std::vector<std::string_view> w;

    if (text.size() > limits::scenarioBytes.value)
        throw ScenarioError(0, refusal(limits::scenarioBytes));
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        throw ScenarioError(1, "the file is UTF-16, by its byte-order mark; a scenario is UTF-8");
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    while (!text.empty()) {
        ++r.line;
        const std::size_t newline = text.find('\n');
        const std::string_view current =
            lineText(r.line, text.substr(0, newline), newline != std::string_view::npos);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

        words(current, w);
        if (w.empty()) continue;
        const auto row = std::find_if(std::begin(instructions), std::end(instructions),
                                      [&](const Instruction& i) { return i.name == w[0]; });
        if (row == std::end(instructions))
            throw ScenarioError(r.line, "unknown instruction " + quotedWord(w[0]));
        const Words args = Words(w).subspan(1);
        if (args.size() < row->least || args.size() > row->most)
            throw ScenarioError(r.line, "expected '" + std::string(row->form) + "'");
        int& first = seen[static_cast<std::size_t>(row - std::begin(instructions))];
        if (row->once && first != 0)
            throw ScenarioError(r.line, "a second " + std::string(row->name) +
                                            " line; the first is line " + std::to_string(first));
        first = r.line;
        row->read(r, args);
    }
    if (r.endLine == 0) throw ScenarioError(r.line == 0 ? 1 : r.line, "no 'end MS' line");
    // a key change at the end or later would never take effect: the last frame starts before it
    const std::uint64_t endMs = r.scenario.endMs;
    for (const Reader::Timed& k : r.keyLines)
        if (k.ms >= endMs)
            throw ScenarioError(k.line, "at " + std::to_string(k.ms) + " is not before the end, " +
                                            std::to_string(endMs) + " ms (line " +
                                            std::to_string(r.endLine) + ")");
    return std::move(r.scenario);
}

std::string scenarioErrorLine(const std::string& name, const ScenarioError& error) {
    // appended piece by piece: GCC 12 warns falsely of a literal joined to a string (-Wrestrict)
    std::string out = name;
    if (error.line != 0) {
        out += ':';
        out += std::to_string(error.line);
    }
    out += ": ";
    out += error.what();
    return out;
}

namespace {

void appendNumber(std::string& out, std::uint64_t n) {
    out += std::to_string(n);
}

void appendFloats(std::string& out, std::initializer_list<float> values) {
    for (const float v : values) {
        out += ' ';
        appendFloatText(out, v);
    }
}

// Frames of one length in a row are one run; a line holds a second's worth at 60 frames a
// second, when no two of them are alike.
void appendFrames(std::string& out, const std::vector<FrameRun>& frames) {
    std::vector<FrameRun> runs;
    for (const FrameRun& r : frames) {
        if (!runs.empty() && runs.back().ms == r.ms && runs.back().count <= UINT64_MAX - r.count)
            runs.back().count += r.count;
        else
            runs.push_back(r);
    }
    constexpr std::size_t runsALine = 60;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        out += i % runsALine == 0 ? (i == 0 ? "frames" : "\nframes") : "";
        out += ' ';
        appendNumber(out, runs[i].ms);
        if (runs[i].count > 1) {
            out += 'x';
            appendNumber(out, runs[i].count);
        }
    }
    if (!runs.empty()) out += '\n';
}

// A key that goes down and comes up at a later time, with no change of it between, is a tap:
// the up moves up to the tap's line, past other keys' changes only, so every key's changes at
// one time keep their order.
void appendKeys(std::string& out, const std::vector<KeyChange>& keys) {
    constexpr std::size_t none = SIZE_MAX;
    std::vector<std::size_t> nextOfKey(keys.size(), none);
    std::array<std::size_t, 256> seen;
    seen.fill(none);
    for (std::size_t i = keys.size(); i-- > 0;) {
        std::size_t& next = seen[static_cast<std::size_t>(keys[i].vk & 0xff)];
        nextOfKey[i] = next;
        next = i;
    }
    std::vector<bool> written(keys.size(), false);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (written[i]) continue;
        const KeyChange& k = keys[i];
        out += "at ";
        appendNumber(out, k.ms);
        const std::size_t j = nextOfKey[i];
        if (k.down && j != none && !keys[j].down && keys[j].ms > k.ms) {
            written[j] = true;
            out += " tap ";
            out += keyName(k.vk);
            if (keys[j].ms - k.ms != defaultTapMs) {
                out += ' ';
                appendNumber(out, keys[j].ms - k.ms);
            }
        } else {
            out += k.down ? " down " : " up ";
            out += keyName(k.vk);
        }
        out += '\n';
    }
}

}  // namespace

std::string scenarioText(const Scenario& scenario) {
    std::string out;
    if (scenario.startTick) {
        out += "start-tick ";
        appendNumber(out, *scenario.startTick);
        out += '\n';
    }
    const WorldLines& world = scenario.world;
    for (const auto& [instruction, names] :
         {std::pair{"model-missing ", &world.missingModels},
          std::pair{"model-invalid ", &world.invalidModels},
          std::pair{"model-load-never ", &world.neverLoadingModels}})
        for (const std::string& name : *names)
            out += instruction + name + '\n';
    if (world.modelLoadFrames) {
        out += "model-load-frames ";
        appendNumber(out, *world.modelLoadFrames);
        out += '\n';
    }
    if (world.playerPosition) {
        out += "player-position";
        appendFloats(out,
                     {world.playerPosition->x, world.playerPosition->y, world.playerPosition->z});
        out += '\n';
    }
    if (world.playerHeading) {
        out += "player-heading";
        appendFloats(out, {*world.playerHeading});
        out += '\n';
    }
    appendFrames(out, scenario.frames);
    appendKeys(out, scenario.keys);
    out += "end ";
    appendNumber(out, scenario.endMs);
    out += '\n';
    return out;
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
    host.frameLengths(scenario.frames);

    // sorted once here, so that a file out of time order costs no more than one in order
    std::vector<KeyChange> keys = scenario.keys;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const KeyChange& a, const KeyChange& b) { return a.ms < b.ms; });
    for (const KeyChange& k : keys)
        host.keyAt(k.ms, k.vk, k.down);
}

}  // namespace emu

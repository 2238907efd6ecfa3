// Where a value of the world came from: the call that last wrote a field of a ped or of the
// player's group before a place among the calls. Held to the Linux trace of the same session,
// read by the test's own rules of which call writes what, over the tour and seeded storms; to a
// small plug-in of the test's own whose every write is spelt out; and asked as the page asks it,
// a slice at a time, going to the frame of the write with that call at its place in the list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/random.h"
#include "cli/run.h"
#include "game/keys.h"
#include "game/weapon_names.h"
#include "game/world.h"
#include "host/host.h"
#include "host/linked_plugin.h"
#include "program.h"
#include "record/last_change.h"
#include "record/ped_fields.h"
#include "record/scenario.h"
#include "record/world_view.h"
#include "test_folder.h"
#include "test_plugin.h"
#include "web/web_session.h"

namespace emu {
void PrintTo(const CallPlace& p, std::ostream* os) {
    *os << "frame " << p.frame << " call " << p.call;
}
}  // namespace emu

namespace {

using emu::CallPlace;
using emu::Subject;
using Place = std::optional<CallPlace>;

constexpr std::uint64_t whole = CallPlace::wholeFrame;

// ---- the sessions: scenarios, as retinue-host run and the page play them

std::string tourKeys() {
    return program::read(std::string(RETINUE_SOURCE_DIR) + "/scenarios/tour.keys");
}

// Seeded presses of the keys the plug-in reads, for `ms`, keypad 5 the most: the menus walked at
// random, and peds spawned, armed, dressed, marked, grouped, dismissed and deleted as keys fall.
std::string stormText(std::uint32_t seed, std::uint64_t ms) {
    emu::Random random{seed};
    std::vector<std::int32_t> keys;
    for (const std::int32_t vk : emu::pluginKeys)
        for (std::uint32_t n = (vk == emu::vkNumpad(5) ? 4 : 1) + random.below(3); n > 0; --n)
            keys.push_back(vk);
    std::string out = "# a storm, seed " + std::to_string(seed) + "\n";
    for (std::uint64_t t = 0; t < ms; t += 40 + random.below(400)) {
        const std::int32_t vk = keys[random.below(static_cast<std::uint32_t>(keys.size()))];
        const std::uint32_t hold =
            random.oneIn(10) ? 500 + random.below(1500) : 20 + random.below(150);
        out += "at " + std::to_string(t) + " tap " + emu::keyName(vk) + " " + std::to_string(hold) +
               "\n";
    }
    return out + "end " + std::to_string(ms) + "\n";
}

emu::Scenario scenarioFrom(const std::string& text) {
    emu::Scenario scenario;
    std::string error;
    EXPECT_TRUE(emu::readScenario(text, "test.keys", scenario, error)) << error;
    return scenario;
}

// The trace `retinue-host run` writes of a scenario's text: its frames and native calls.
std::string linuxTrace(const std::string& text) {
    const TestFolder folder{"last-change"};
    const std::string keys = folder.write("s.keys", text), trace = folder.file("s.jsonl");
    std::ostringstream out, err;
    EXPECT_EQ(emu::runCommand({"run", keys, "--trace", trace, "--events", "frame,native"},
                              emu::linkedPlugin(), out, err),
              0)
        << err.str();
    return program::read(trace);
}

// ---- the scan: the trace's world-changing calls, each write read off by the test's own rules

// A native call of the trace: where it was made and what it was given and gave.
struct TracedCall {
    CallPlace place;
    std::string name;
    std::vector<std::string> args;  // as the trace writes them: an out-argument is an object
    std::string result;
};

std::string between(std::string_view line, std::string_view from, std::string_view to) {
    const std::size_t at = line.find(from) + from.size();
    return std::string(line.substr(at, line.find(to, at) - at));
}

// The arguments as the trace lists them, split at the commas between them.
std::vector<std::string> splitArgs(const std::string& list) {
    std::vector<std::string> out;
    int depth = 0;
    std::string arg;
    for (const char c : list) {
        if (c == ',' && depth == 0) {
            out.push_back(arg);
            arg.clear();
            continue;
        }
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        arg += c;
    }
    if (!arg.empty()) out.push_back(arg);
    return out;
}

// The trace's native calls of the natives that act, each at its place: its frame, and how many
// native calls of the frame came before it. The frames played are counted in `frames`.
std::vector<TracedCall> tracedCalls(const std::string& trace, std::uint64_t& frames) {
    std::unordered_map<std::string_view, const emu::NativeInfo*> natives;
    std::vector<TracedCall> out;
    std::uint64_t frame = UINT64_MAX, index = 0;
    frames = 0;
    constexpr std::string_view nativeHead = R"({"ev":"native","frame":)";
    for (std::size_t at = 0, end = 0; at < trace.size(); at = end + 1) {
        end = trace.find('\n', at);
        const std::string_view line(trace.data() + at, end - at);
        if (line.starts_with(R"({"ev":"frame",)")) ++frames;
        if (!line.starts_with(nativeHead)) continue;
        std::uint64_t f = 0;
        std::from_chars(line.data() + nativeHead.size(), line.data() + line.size(), f);
        index = f == frame ? index + 1 : 0;
        frame = f;
        const std::size_t name = line.find(R"("name":")") + 8;
        const std::string_view named = line.substr(name, line.find('"', name) - name);
        auto known = natives.find(named);
        if (known == natives.end()) {
            const emu::NativeInfo* native = emu::findNative(named);
            known = natives.emplace(native != nullptr ? native->name : "unknown", native).first;
        }
        const emu::NativeInfo* native = known->second;
        if (native == nullptr || native->role != emu::Role::acts) continue;
        // the texts and floats of the natives that act are never a ped's or a group's handle
        std::string result(line.substr(line.find(R"("result":)") + 9));
        result.pop_back();  // the object's brace
        out.push_back({{frame, index},
                       native->name,
                       splitArgs(between(line, R"("args":[)", R"(],"result":)")),
                       result});
    }
    return out;
}

std::int64_t number(const std::string& text) {
    return std::stoll(text);
}
// An out-argument's variable before and after the call.
std::int64_t outBefore(const std::string& arg) {
    return number(between(arg, R"("out":)", ","));
}
std::int64_t outAfter(const std::string& arg) {
    return number(between(arg, R"("after":)", "}"));
}

// A write the scan read: of a ped's field ("*" for all of them) or the group's, or of one of a
// ped's weapons.
struct Write {
    Subject subject;
    std::string field;
    std::optional<std::uint32_t> weapon;
    CallPlace place;
};

// The writes of a session's calls, by these rules, spelt out here rather than read from the
// emulator's description of them: a native of a ped writes its field when the ped exists; a ped
// made or deleted has all its fields written; a weapon given writes that weapon; the group is
// the player's, the one group the world has; a blip writes the fields of the ped it marks.
std::vector<Write> scan(const std::vector<TracedCall>& calls) {
    const std::int32_t group = emu::World{}.playerGroup;
    const std::map<std::string, std::string> pedNatives = {
        {"ped_relationship_group", "relationship"},
        {"ped_never_leaves_group", "never leaves group"},
        {"ped_setup_float_int", "set-up"},
        {"ped_setup_int", "set-up"},
        {"entity_invincible", "invincible"},
        {"weapons_remove_all", "weapons"},
        {"ped_default_variation", "variation"},
        {"ped_random_variation", "variation"},
        {"ped_clear_props", "props"},
        {"ped_random_props", "props"},
    };
    std::map<std::int64_t, std::int64_t> peds;   // each ped's group
    std::map<std::int64_t, std::int64_t> blips;  // the ped of each blip
    std::vector<Write> out;
    const auto ped = [](std::int64_t handle) {
        return Subject{.group = false, .ped = static_cast<std::int32_t>(handle)};
    };
    const Subject theGroup{.group = true, .ped = 0};
    for (const TracedCall& c : calls) {
        const auto write = [&](Subject s, std::string field,
                               std::optional<std::uint32_t> weapon = std::nullopt) {
            out.push_back({s, std::move(field), weapon, c.place});
        };
        const auto arg = [&](std::size_t n) { return number(c.args.at(n)); };
        if (c.name == "ped_create") {
            if (const std::int64_t h = number(c.result); h != 0 && peds.count(h) == 0) {
                peds[h] = 0;
                write(ped(h), "*");
            }
        } else if (c.name == "ped_delete") {
            const std::int64_t h = outBefore(c.args.at(0));
            if (h != 0 && outAfter(c.args.at(0)) == 0 && peds.count(h) != 0) {
                write(ped(h), "*");
                if (peds[h] == group) write(theGroup, "members");
                peds.erase(h);
            }
        } else if (pedNatives.count(c.name) != 0) {
            if (peds.count(arg(0)) != 0) write(ped(arg(0)), pedNatives.at(c.name));
        } else if (c.name == "weapon_give") {
            if (peds.count(arg(0)) != 0)
                write(ped(arg(0)), "weapons", static_cast<std::uint32_t>(arg(1)));
        } else if (c.name == "group_add_member") {
            if (peds.count(arg(0)) != 0 && arg(1) == group) {
                write(ped(arg(0)), "group");
                write(theGroup, "members");
                peds[arg(0)] = group;
            }
        } else if (c.name == "group_dismiss") {
            if (arg(0) == group) {
                for (auto& [h, g] : peds)
                    if (g == group) {
                        write(ped(h), "group");
                        g = 0;
                    }
                write(theGroup, "members");
            }
        } else if (c.name == "group_formation") {
            if (arg(0) == group) write(theGroup, "formation");
        } else if (c.name == "blip_add_for_entity") {
            if (const std::int64_t b = number(c.result); b != 0 && peds.count(arg(0)) != 0) {
                blips[b] = arg(0);
                write(ped(arg(0)), "blips");
            }
        } else if (c.name == "blip_setting") {
            if (blips.count(arg(0)) != 0) write(ped(blips[arg(0)]), "blips");
        } else if (c.name == "blip_remove") {
            const std::int64_t b = outBefore(c.args.at(0));
            if (outAfter(c.args.at(0)) == 0 && blips.count(b) != 0) {
                write(ped(blips[b]), "blips");
                blips.erase(b);
            }
        }
    }
    return out;
}

// A question, and the answer the scan gives it.
struct Question {
    Subject subject;
    std::string field;
    std::string item;  // a weapon as the view words it, or empty
    std::optional<std::uint32_t> weapon;
    CallPlace before;
};

std::string describe(const Question& q) {
    std::ostringstream out;
    out << (q.subject.group ? std::string("the group") : "ped " + std::to_string(q.subject.ped))
        << " " << q.field << (q.item.empty() ? "" : " " + emu::plain(q.item)) << " before frame "
        << q.before.frame << " call "
        << (q.before.call == whole ? std::string("(all)") : std::to_string(q.before.call));
    return out.str();
}

bool asks(const Write& w, const Question& q) {
    if (w.subject.group != q.subject.group || w.subject.ped != q.subject.ped) return false;
    if (w.field != q.field && !(w.field == "*" && !q.subject.group)) return false;
    return !q.weapon || !w.weapon || *w.weapon == *q.weapon;
}

Place expected(const std::vector<Write>& writes, const Question& q) {
    Place out;
    for (const Write& w : writes)
        if (asks(w, q) && w.place < q.before) out = w.place;
    return out;
}

// The questions of a session: every field of every ped made and of the group, of a ped never
// made and of the player's own; every weapon given to a ped and one never given; each asked
// before the end, before each write of it (the write before), right after it (itself), and at
// frames and calls drawn from `seed`.
std::vector<Question> questions(const std::vector<Write>& writes, std::uint64_t frames,
                                std::uint32_t seed) {
    emu::Random random{seed | 1};
    struct Asked {
        Subject subject;
        std::string field;
        std::optional<std::uint32_t> weapon;
    };
    std::vector<Asked> asked;
    std::set<std::int32_t> peds = {0x7fffffff, emu::World{}.player.ped};
    std::map<std::int32_t, std::set<std::uint32_t>> weapons;
    for (const Write& w : writes) {
        if (!w.subject.group) peds.insert(w.subject.ped);
        if (w.weapon) weapons[w.subject.ped].insert(*w.weapon);
    }
    const std::uint32_t neverGiven = *emu::weaponNamed("SNOWBALL");
    for (const std::int32_t ped : peds) {
        const Subject s{.group = false, .ped = ped};
        for (const emu::PedField& f : emu::pedFields())
            asked.push_back({s, std::string(f.name), std::nullopt});
        weapons[ped].insert(neverGiven);
        for (const std::uint32_t weapon : weapons[ped])
            asked.push_back({s, "weapons", weapon});
    }
    for (const std::string_view field : emu::groupFields)
        asked.push_back({{.group = true, .ped = 0}, std::string(field), std::nullopt});

    std::vector<Question> out;
    for (const Asked& a : asked) {
        // a weapon as the view words it, its spaces kept whole, or as plain words
        std::string item;
        if (a.weapon)
            item = random.oneIn(2) ? emu::whole(emu::weaponName(*a.weapon))
                                   : emu::weaponName(*a.weapon);
        const auto ask = [&](CallPlace before) {
            out.push_back({a.subject, a.field, item, a.weapon, before});
        };
        ask({frames - 1, whole});
        ask({frames + 100, 0});  // past the frames played: all of them
        ask({random.below(static_cast<std::uint32_t>(frames)), whole});
        ask({random.below(static_cast<std::uint32_t>(frames)), random.below(1000)});
        const Question q{a.subject, a.field, item, a.weapon, {}};
        for (const Write& w : writes)
            if (asks(w, q)) {
                ask(w.place);
                ask({w.place.frame, w.place.call + 1});
            }
    }
    return out;
}

// Every watch of a session heard in one run of it, however many: the host tells this sink the
// calls that any of them hears, and it tells each watch the calls it hears, as the host would.
class Watches final : public emu::EventSink {
  public:
    void record(const emu::EventView& e) override {
        for (const auto& w : watches)
            if (w->hears(e.call->native)) w->record(e);
    }
    bool hears(const emu::NativeInfo* native) const override {
        return std::any_of(watches.begin(), watches.end(),
                           [&](const auto& w) { return w->hears(native); });
    }
    std::vector<std::unique_ptr<emu::FieldWatch>> watches;
};

// The answers the watches give to `qs`, heard as the session's scenario plays from a fresh load
// its `frames`.
std::vector<Place> watched(const emu::Scenario& scenario, std::uint64_t frames,
                           const std::vector<Question>& qs) {
    emu::Host host(emu::Options{}, emu::linkedPlugin());
    emu::schedule(scenario, host);
    Watches all;
    for (const Question& q : qs) {
        EXPECT_EQ(emu::FieldWatch::refused(q.subject, q.field, q.item), "") << describe(q);
        all.watches.push_back(
            std::make_unique<emu::FieldWatch>(q.subject, q.field, q.item, q.before));
        all.watches.back()->begin(host);
    }
    host.attach(all, emu::eventBit(emu::EventKind::native));
    while (host.elapsed() < scenario.endMs)
        host.runFrame();
    host.detach(all);
    EXPECT_EQ(host.frame(), frames) << "the frames of the trace";
    std::vector<Place> out;
    for (const auto& w : all.watches)
        out.push_back(w->found());
    return out;
}

struct AskedSession {
    std::string name;
    std::uint32_t seed;  // 0: the tour

    friend void PrintTo(const AskedSession& s, std::ostream* os) { *os << s.name; }
};

class HeldToTheTrace : public ::testing::TestWithParam<AskedSession> {};

// Every question of the session, asked of the watches as the page's walk asks it, is answered as
// the scan of the Linux trace answers it.
TEST_P(HeldToTheTrace, EveryFieldOfEveryPedAndTheGroupAtEveryPlace) {
    const std::uint32_t seed = GetParam().seed;
    const std::string text = seed == 0 ? tourKeys() : stormText(seed, 120'000);
    const std::string trace = linuxTrace(text);
    std::uint64_t frames = 0;
    const std::vector<Write> writes = scan(tracedCalls(trace, frames));
    const emu::Scenario scenario = scenarioFrom(text);
    // the session wrote more than it made: some field of some ped, and the group
    std::set<std::string> fields;
    for (const Write& w : writes)
        fields.insert(w.field);
    EXPECT_GT(fields.size(), 4u) << "seed " << seed
                                 << " wrote only: " << ::testing::PrintToString(fields);

    const std::vector<Question> qs = questions(writes, frames, seed);
    const std::vector<Place> answers = watched(scenario, frames, qs);
    std::size_t found = 0, wrong = 0;
    for (std::size_t i = 0; i < qs.size() && wrong < 10; ++i) {
        const Place want = expected(writes, qs[i]);
        found += want.has_value();
        if (answers[i] != want) ++wrong;
        EXPECT_EQ(answers[i], want) << describe(qs[i]) << "; replay with seed " << seed;
    }
    EXPECT_GT(found, qs.size() / 4) << "most questions find a write";
}

std::vector<AskedSession> askedSessions() {
    std::vector<AskedSession> out = {{"Tour", 0}};
    for (std::uint32_t n = 1; n <= 4; ++n) {
        const std::uint32_t seed = n * 2246822519u;
        out.push_back({"StormSeed" + std::to_string(seed), seed});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sessions, HeldToTheTrace, ::testing::ValuesIn(askedSessions()),
                         CaseName());

// ---- a plug-in of the test's own, whose every write is spelt out

// Where the script made each call it names, frame and call counted as it goes.
std::map<std::string, CallPlace> madeAt;
std::uint64_t scriptFrame = 0, scriptCall = 0;

std::int32_t make(const char* label, std::string_view native,
                  std::initializer_list<std::uint64_t> slots) {
    if (label != nullptr) madeAt[label] = {scriptFrame, scriptCall};
    ++scriptCall;
    nativeInit(nativeNamed(native).hash);
    for (const std::uint64_t slot : slots)
        nativePush64(slot);
    return static_cast<std::int32_t>(*nativeCall());
}

void nextFrame() {
    scriptWait(0);
    ++scriptFrame;
    scriptCall = 0;
}

std::uint64_t address(std::int32_t& variable) {
    return reinterpret_cast<std::uintptr_t>(&variable);
}

std::uint64_t handle(std::int32_t h) {
    return static_cast<std::uint32_t>(h);
}

const std::uint32_t pistol = *emu::weaponNamed("PISTOL");
const std::uint32_t smg = *emu::weaponNamed("SMG");

// A ped made, then written every way there is, among calls that write nothing: refused by the
// host, or naming a ped, a blip or a group that doesn't exist.
void writingScript() {
    const std::uint32_t model = emu::hashKey(emu::knownModelNames()[0]);
    static std::int32_t ped = 0, blip = 0;
    make(nullptr, "model_request", {model});
    while (nextFrame(), make(nullptr, "model_loaded", {model}) == 0) {
    }
    ped = make("made", "ped_create", {26, model, 0, 0, 0, 0, 0, 0});
    nextFrame();
    make("invincible", "entity_invincible", {handle(ped), 1});
    make("invincible again", "entity_invincible", {handle(ped), 1});  // as it was
    nextFrame();
    make(nullptr, "entity_invincible", {handle(ped), 2});  // not a bool: refused
    make(nullptr, "entity_invincible", {handle(ped)});     // an argument short: refused
    make(nullptr, "entity_invincible", {0x7000, 0});       // no such ped
    make(nullptr, "group_add_member", {handle(ped), 7});   // no such group
    make("joins", "group_add_member", {handle(ped), 1});
    nextFrame();
    blip = make("blip", "blip_add_for_entity", {handle(ped)});
    make("blip set", "blip_setting", {handle(blip), 3});
    make(nullptr, "blip_setting", {0x7001, 3});  // no such blip
    make("blip gone", "blip_remove", {address(blip)});
    make(nullptr, "blip_remove", {address(blip)});  // 0 by now: no blip
    nextFrame();
    make("pistol", "weapon_give", {handle(ped), pistol, 10, 0});
    make("smg", "weapon_give", {handle(ped), smg, 10, 0});
    make(nullptr, "weapon_give", {0x7000, smg, 10, 0});
    nextFrame();
    make("dismissed", "group_dismiss", {1});
    make("formation", "group_formation", {1, 2});
    make(nullptr, "group_formation", {9, 2});  // no such group
    nextFrame();
    std::int32_t deleted = ped;
    make("deleted", "ped_delete", {address(deleted)});
    make(nullptr, "ped_delete", {address(deleted)});  // 0 by now: no ped
    idle();
}

emu::Plugin writingPlugin() {
    return emu::Plugin{registers<writingScript>,
                       [] {
                           madeAt.clear();
                           scriptFrame = scriptCall = 0;
                       },
                       {}};
}

// The write the walk finds, from a fresh load of the plug-in of the test's own.
Place walk(const emu::Options& options, const Subject& subject, const std::string& field,
           const std::string& item, CallPlace before) {
    emu::Host host(options, writingPlugin());
    emu::LastChange change(subject, field, item, before, 40);
    while (!change.done())
        change.run(host);
    return change.found();
}

// Each write of the script, found before the end, and again before the write found, back to the
// ped's making and past it; the calls that write nothing are passed over.
TEST(LastChange, FindsEachWriteOfAFieldInTurnBackToThePedsMaking) {
    const Subject ped{.group = false, .ped = 0x100};
    const Subject group{.group = true, .ped = 0};
    const struct {
        Subject subject;
        std::string field, item;
        std::vector<std::string> writes;  // newest first
    } cases[] = {
        {ped, "invincible", "", {"deleted", "invincible again", "invincible", "made"}},
        {ped, "group", "", {"deleted", "dismissed", "joins", "made"}},
        {ped, "blips", "", {"deleted", "blip gone", "blip set", "blip", "made"}},
        {ped, "weapons", "", {"deleted", "smg", "pistol", "made"}},
        {ped, "weapons", "PISTOL", {"deleted", "pistol", "made"}},
        {ped, "weapons", "SNOWBALL", {"deleted", "made"}},
        {ped, "props", "", {"deleted", "made"}},
        {ped, "model", "", {"deleted", "made"}},
        {group, "members", "", {"dismissed", "joins"}},
        {group, "formation", "", {"formation"}},
        {{.group = false, .ped = 0x7000}, "invincible", "", {}},
        {{.group = false, .ped = emu::World{}.player.ped}, "invincible", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field + " " + c.item);
        CallPlace before{1000, whole};
        for (const std::string& write : c.writes) {
            const Place found = walk({}, c.subject, c.field, c.item, before);
            ASSERT_EQ(found, madeAt.at(write)) << "expected " << write;
            before = *found;
        }
        EXPECT_EQ(walk({}, c.subject, c.field, c.item, before), std::nullopt);
    }
    EXPECT_EQ(madeAt.at("invincible again").frame, madeAt.at("invincible").frame);
}

// Just after a write, it is the one found; a place before the first call of a frame looks at
// none of that frame's calls.
TEST(LastChange, APlaceLooksAtTheCallsBeforeIt) {
    const Subject ped{.group = false, .ped = 0x100};
    walk({}, ped, "invincible", "", {1000, whole});  // where each call was made
    const CallPlace again = madeAt.at("invincible again"), once = madeAt.at("invincible");
    EXPECT_EQ(walk({}, ped, "invincible", "", {again.frame, again.call + 1}), again);
    EXPECT_EQ(walk({}, ped, "invincible", "", {again.frame, whole}), again);
    EXPECT_EQ(walk({}, ped, "invincible", "", {again.frame, 0}), madeAt.at("made"));
    EXPECT_EQ(walk({}, ped, "invincible", "", {once.frame, once.call + 1}), once);
}

// A game that answers a ped's making with a handle it never made: no ped was made, so no call
// wrote any field of it.
TEST(LastChange, AHandleTheGameMadeUpWasNeverMade) {
    emu::Options options;
    options.answers.createdPed = 0x100;
    for (const std::string field : {"invincible", "model", "blips"})
        EXPECT_EQ(walk(options, {.group = false, .ped = 0x100}, field, "", {1000, whole}),
                  std::nullopt)
            << field;
}

// A walk hears the frames it must and runs no further: to the frame of its place, or to the
// last played when its place lies past them, or none for a place before every call.
TEST(LastChange, WalksTheFramesUpToItsPlace) {
    const Subject ped{.group = false, .ped = 0x100};
    const struct {
        const char* name;
        CallPlace before;
        std::uint64_t played, end;
    } cases[] = {
        {"a frame's calls", {10, whole}, 40, 11},
        {"before a call of the frame", {10, 3}, 40, 11},
        {"before the frame's first call", {10, 0}, 40, 10},
        {"past the frames played", {500, 0}, 40, 40},
        {"before the first call of all", {0, 0}, 40, 0},
        {"nothing played", {10, whole}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const emu::LastChange change(ped, "invincible", "", c.before, c.played);
        EXPECT_EQ(change.end(), c.end);
        EXPECT_EQ(change.done(), c.end == 0);
    }
    const emu::LastChange refused(ped, "colour", "", {10, whole}, 40);
    EXPECT_TRUE(refused.done()) << "a field refused is never written";
}

TEST(LastChange, NamesASubject) {
    EXPECT_EQ(Subject::named("group").value().group, true);
    EXPECT_EQ(Subject::named("258").value().ped, 258);
    EXPECT_EQ(Subject::named("-1").value().ped, -1);
    EXPECT_EQ(Subject::named("2147483647").value().ped, 2147483647);
    for (const char* text : {"", "Group", "groups", "2147483648", "258 ", " 258", "0x102", "+1"})
        EXPECT_EQ(Subject::named(text), std::nullopt) << text;
}

// ---- asked as the page asks it

// Spawns a bodyguard, makes it invincible twice, the second time as it already was, and gives it
// a blip, which is set up in the frame that adds it.
const char* const spawnAndMark = R"(
at 0 tap END
at 400 tap NUMPAD5        # the spawn grid
at 800 tap NUMPAD5        # a spawn
at 1600 tap NUMPAD0       # the main menu
at 2000 tap NUMPAD2       # WEAPONS
at 2300 tap NUMPAD2       # APPEARANCE
at 2600 tap NUMPAD2       # FORMATION
at 2900 tap NUMPAD2       # MISC
at 3300 tap NUMPAD5       # the misc options, on SET INVINCIBLE
at 3700 tap NUMPAD5       # invincible
at 4100 tap NUMPAD5       # invincible again
at 4500 tap NUMPAD2       # SET VULNERABLE
at 4800 tap NUMPAD2       # ADD BLIP
at 5200 tap NUMPAD5       # a blip, and its setting
end 5800
)";

std::unique_ptr<emu::WebSession> played(const std::string& text) {
    auto session = std::make_unique<emu::WebSession>(scenarioFrom(text), text);
    while (!session->ended())
        session->frame();
    session->traceBytes().clear();
    return session;
}

// An ask run as the page runs it, seven frames a slice: no slice runs more, and the count of
// frames left, which the page's progress follows, never rises. The write found, if any.
Place ask(emu::WebSession& session, const std::string& subject, const std::string& field,
          const std::string& item, CallPlace before) {
    EXPECT_EQ(session.beginLastChange(subject, field, item, before), "");
    std::uint64_t left = session.workLeft();
    while (session.workLeft() > 0) {
        const std::uint64_t frame = session.host().frame();
        session.work(7);
        EXPECT_LE(session.host().frame() - std::min(frame, session.host().frame()), 7u);
        EXPECT_LE(session.workLeft(), left);
        left = session.workLeft();
    }
    return session.changed();
}

// ---- the frame's calls as the page lists them (frame_calls.h), read back

// A JSON value, as far as the list is read: objects, arrays, strings, and the rest as written.
struct Json {
    std::map<std::string, Json> object;
    std::vector<Json> array;
    std::string text;
};

Json parse(const std::string& s, std::size_t& at) {
    Json v;
    if (s[at] == '"') {
        for (++at; s[at] != '"'; ++at) {
            if (s[at] == '\\') ++at;  // what is escaped is of no matter here
            v.text += s[at];
        }
        ++at;
    } else if (s[at] == '{' || s[at] == '[') {
        const bool object = s[at] == '{';
        for (++at; s[at] != (object ? '}' : ']');) {
            if (s[at] == ',') ++at;
            if (object) {
                const std::string key = parse(s, at).text;
                ++at;  // the colon
                v.object[key] = parse(s, at);
            } else {
                v.array.push_back(parse(s, at));
            }
        }
        ++at;
    } else {
        while (s[at] != ',' && s[at] != '}' && s[at] != ']')
            v.text += s[at++];
    }
    return v;
}

// The frame's native calls in the order made, as the list words them: a line of its own for a
// call that draws nothing, folded into a draw's line for one that draws, faults left out.
std::vector<std::string> listedCalls(const std::string& json) {
    std::size_t at = 0;
    const Json calls = parse(json, at);
    std::vector<std::string> out;
    for (const Json& line : calls.object.at("lines").array) {
        const std::string& kind = line.object.at("kind").text;
        if (kind == "native") out.push_back(line.object.at("text").text);
        if (kind != "draw") continue;
        for (const Json& call : line.object.at("calls").array)
            if (call.object.count("fault") == 0) out.push_back(call.object.at("text").text);
    }
    EXPECT_EQ(std::to_string(out.size()), calls.object.at("calls").text);
    return out;
}

// Each write of a field asked for in turn, as a second click asks for the write before the one
// shown: each is the scan's of the Linux trace, and the page is shown its frame, whose list has
// the write's call at its place. Past the first write there is none, and the frame shown stays.
TEST(LastChangeInThePage, GoesToEachWriteInTurnWithItsCallAtItsPlace) {
    std::uint64_t frames = 0;
    const std::vector<TracedCall> traced = tracedCalls(linuxTrace(spawnAndMark), frames);
    const std::vector<Write> writes = scan(traced);
    const auto session = played(spawnAndMark);
    ASSERT_EQ(session->played(), frames);
    const std::int32_t ped = session->current();
    ASSERT_NE(ped, 0);
    const auto native = [&](CallPlace place) {
        for (const TracedCall& c : traced)
            if (c.place == place) return c.name;
        return std::string("no call that acts");
    };
    const struct {
        std::string subject, field;
        std::vector<std::string> natives;  // of its writes, newest first
    } cases[] = {
        {std::to_string(ped), "blips", {"blip_setting", "blip_add_for_entity", "ped_create"}},
        {std::to_string(ped),
         "invincible",
         {"entity_invincible", "entity_invincible", "ped_create"}},
        {std::to_string(ped), "props", {"ped_create"}},
        {"group", "members", {"group_add_member"}},
        {"group", "formation", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject + " " + c.field);
        const Subject subject = *Subject::named(c.subject);
        session->seek(session->played() - 1);
        CallPlace before{session->played() - 1, whole};
        for (const std::string& name : c.natives) {
            const Place found = ask(*session, c.subject, c.field, "", before);
            ASSERT_EQ(found, expected(writes, {subject, c.field, "", std::nullopt, before}));
            EXPECT_EQ(native(*found), name);
            EXPECT_EQ(session->shown(), static_cast<std::int64_t>(found->frame));
            const std::vector<std::string> listed = listedCalls(session->callsJson());
            ASSERT_LT(found->call, listed.size());
            EXPECT_THAT(listed[found->call], ::testing::StartsWith(name + "("));
            before = *found;
        }
        const std::int64_t shown = session->shown();
        EXPECT_EQ(ask(*session, c.subject, c.field, "", before), std::nullopt);
        EXPECT_EQ(session->shown(), shown) << "nothing moves";
        EXPECT_THAT(session->callsJson(),
                    ::testing::HasSubstr(R"({"frame":)" + std::to_string(shown) + ","));
    }
    EXPECT_EQ(session->traceBytes(), "") << "nothing played anew";
}

// Asked about the frame shown, which wrote the field, the walk ends there, on that frame listed.
TEST(LastChangeInThePage, AWriteInTheFrameShownIsFoundWithoutGoingBack) {
    const auto session = played(spawnAndMark);
    const std::string ped = std::to_string(session->current());
    const Place blip = ask(*session, ped, "blips", "", {session->played() - 1, whole});
    ASSERT_TRUE(blip);
    session->seek(blip->frame + 3);
    session->seek(blip->frame);
    EXPECT_EQ(ask(*session, ped, "blips", "", {blip->frame, whole}), blip);
    EXPECT_EQ(session->shown(), static_cast<std::int64_t>(blip->frame));
    EXPECT_EQ(session->host().frame(), blip->frame + 1) << "walked once, to the frame shown";
}

// Cancelled, an ask stops on the frame it has reached, shown with its calls, and has found
// nothing.
TEST(LastChangeInThePage, ACancelledAskStopsWhereItIs) {
    const auto session = played(spawnAndMark);
    const std::string ped = std::to_string(session->current());
    ASSERT_EQ(session->beginLastChange(ped, "invincible", "", {session->played() - 1, whole}), "");
    session->work(40);
    session->cancelWork();
    EXPECT_EQ(session->workLeft(), 1u) << "the frame reached is left";
    session->work(100);
    EXPECT_EQ(session->workLeft(), 0u);
    EXPECT_EQ(session->changed(), std::nullopt);
    EXPECT_EQ(session->shown(), 40);
    EXPECT_THAT(session->callsJson(), ::testing::HasSubstr(R"({"frame":40,)"));
}

// A question the page can't ask is refused with why, and begins nothing: the frame shown stays.
TEST(LastChangeInThePage, RefusesWhatNamesNoSubjectFieldOrItem) {
    const auto session = played(spawnAndMark);
    session->seek(100);
    const struct {
        std::string subject, field, item, why;
    } cases[] = {
        {"", "invincible", "", "'' is neither a ped's handle nor \"group\""},
        {"ped 256", "invincible", "", "'ped 256' is neither a ped's handle nor \"group\""},
        {"4294967296", "invincible", "", "'4294967296' is neither a ped's handle nor \"group\""},
        {"256", "colour", "", "a ped has no field 'colour'"},
        {"256", "", "", "a ped has no field ''"},
        {"256", "formation", "", "a ped has no field 'formation'"},
        {"256", "look", "", "a ped has no field 'look'"},
        {"group", "invincible", "", "the group has no field 'invincible'"},
        {"256", "invincible", "yes", "the field 'invincible' has no items"},
        {"group", "members", "256", "the field 'members' has no items"},
        {"256", "weapons", "LASER", "no weapon is called 'LASER'"},
        {"256", "weapons", "pistol", "no weapon is called 'pistol'"},
        {"256", "weapons", "0x1234", "no weapon is called '0x1234'"},
        {"256", "weapons", std::string(100, 'A'),
         "no weapon is called '" + std::string(60, 'A') + "...' (100 bytes)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(session->beginLastChange(c.subject, c.field, c.item, {100, whole}), c.why);
        EXPECT_EQ(session->workLeft(), 0u) << c.why;
    }
    EXPECT_EQ(session->shown(), 100);
    // a weapon by its name, its spaces as the view keeps them or plain, or by its hash: never
    // given, it was last written as the ped was made
    const Place made = ask(*session, "256", "weapons", "", {100, whole});
    ASSERT_TRUE(made);
    for (const std::string item : {"AP PISTOL", "AP\u00a0PISTOL", "0x1234ABCD", "0x1234abcd"})
        EXPECT_EQ(ask(*session, "256", "weapons", item, {100, whole}), made) << item;
}

}  // namespace

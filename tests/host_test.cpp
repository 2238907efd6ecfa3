// The emulated host checks its caller. Each row is a small plug-in of the test's own that
// misbehaves once, in one way, and the faults the host must report for it, exactly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/keys.h"
#include "host/event_log.h"
#include "host/host.h"
#include "play.h"
#include "runtime/script_host.h"
#include "test_plugin.h"

using ::testing::ElementsAreArray;

namespace {

// ---- the plug-in under test

// What the script does wrong, once, in its second frame.
void (*misbehaviour)() = nullptr;

void misbehavingScript() {
    // Giving up the first frame puts the misbehaviour in a frame of its own, after the script has
    // been registered and started.
    scriptWait(0);
    misbehaviour();
    // The script must not return after its one mistake, since returning is itself a fault, as the
    // ScriptReturns row shows, and would add to the list.
    idle();
}

// A text as long as the host reads before it gives up on finding the end: no NUL in it.
char unterminated[4096];

struct MisuseCase {
    const char* name;
    void (*misbehave)();
    std::vector<std::string> faults;
    // Most rows act from the script and take this default. A row about the library entry, or about
    // another script, brings its own entry; its `misbehave` is then never called and only fills
    // the field.
    int (*entry)(HINSTANCE__*, std::uint32_t, void*) = registers<misbehavingScript>;
};

class HostMisuse : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(HostMisuse, GetsExactlyItsFault) {
    // The library entry and the script are plain functions that can't carry the row with them, so
    // it reaches the script through this global, set before the host is made.
    misbehaviour = GetParam().misbehave;
    // A global array starts as zeros, which would read as an empty text with its end in place.
    // Filling it all leaves no NUL within the 4096 bytes.
    std::fill(std::begin(unterminated), std::end(unterminated), 'x');
    emu::EventLog trace;
    emu::Host host(emu::Options{}, emu::Plugin{GetParam().entry, nothingToReset, {}}, &trace);
    // Long enough to go past the end of the second frame, where faults such as that of
    // TextNeverDrawn come up.
    host.runUntil(100);
    // The match is on the whole list, in order, so a follow-on fault that a row doesn't name fails
    // it just as a missing one does.
    EXPECT_THAT(host.faults(), ElementsAreArray(GetParam().faults));
    // and each is told in the trace, as it happens
    std::vector<std::string> told;
    // Fault events are picked out of the full trace; their texts must equal the host's own list,
    // in number and order too.
    for (const emu::Event& e : trace.events())
        if (e.kind == emu::EventKind::fault) told.push_back(e.what);
    EXPECT_EQ(told, host.faults());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostMisuse,
    ::testing::Values(
        MisuseCase{"WellBehaved",
                   [] {
                       // The control row: a text begun, filled and drawn within one frame, and
                       // integers that fit the low half of their slots, must give no fault at all.
                       call("text_begin", {text("STRING")});
                       call("text_add_string", {text("MISC")});
                       call("text_draw", {0, 0});
                       call("group_formation", {1, 2});
                   },
                   {}},

        // ---- the argument slots, against the signature
        MisuseCase{"WrongArgumentCount",
                   [] {
                       call("text_centre", {0, 1});
                   },
                   {"0xC02F4DBFB51D988B (text_centre) takes 1 arguments, was given 2"}},
        MisuseCase{"NoArgumentsForOne",
                   [] { call("model_request", {}); },
                   {"0x963D27A58DF860AC (model_request) takes 1 arguments, was given 0"}},
        MisuseCase{"HighBitsInAnInt",
                   [] {
                       // This is -1 widened to 64 bits with its sign. A 32-bit argument must leave
                       // the upper 32 bits of its slot zero, so -1 has to be passed as
                       // 0x00000000FFFFFFFF.
                       call("group_formation", {0xFFFFFFFFFFFFFFFF, 1});
                   },
                   {"0xCE2F5FC3AF7E8C1E (group_formation): argument 0 has bits in its high half"}},
        MisuseCase{"HighBitsInAHash",
                   [] { call("model_request", {0x100000001}); },
                   {"0x963D27A58DF860AC (model_request): argument 0 has bits in its high half"}},
        MisuseCase{"HighBitsInAFloat",
                   [] {
                       // The low half, 0x3F800000, is the float 1.0; the extra 1 above it is bit
                       // 32, the lowest bit of the high half.
                       call("text_draw", {0, 0x13F800000});
                   },
                   {"0xCD015E5BB0D96A57 (text_draw): argument 1 has bits in its high half"}},
        MisuseCase{"BoolTwo",
                   [] {
                       // A bool slot may hold 0 or 1 only, so 2 is refused although it would count
                       // as true in C++.
                       call("entity_invincible", {0x100, 2});
                   },
                   {"0x3882114BDE571AD4 (entity_invincible): argument 1 is not a bool"}},
        MisuseCase{"BoolMinusOne",
                   [] {
                       // Here -1 has a clear high half, so it gets past the check of the high bits
                       // and is caught by the one for bools.
                       call("weapon_give", {0x100, 1, 1, 0xFFFFFFFF});
                   },
                   {"0xB282DC6EBD803C75 (weapon_give): argument 3 is not a bool"}},
        MisuseCase{"NullText",
                   [] { call("text_begin", {0}); },
                   {"0x25FBB336DF1804CB (text_begin): argument 0 is a null pointer"}},
        MisuseCase{"NullOutArgument",
                   [] { call("ped_delete", {0}); },
                   {"0x9614299DCB53E54B (ped_delete): argument 0 is a null pointer"}},
        MisuseCase{"UnterminatedText",
                   [] { call("hash_key", {text(unterminated)}); },
                   {"0xD24D37CC275948CC (hash_key): text argument 0 is not NUL-terminated"}},

        // ---- the three steps of a call
        MisuseCase{"CallInsideACall",
                   [] {
                       // This call is left open, and call() then begins another with its own
                       // nativeInit. Just one fault is expected, so the inner call must leave
                       // nothing open for the end of the frame to report.
                       nativeInit(nativeNamed("player_ped").hash);
                       call("player_index", {});
                   },
                   {"nativeInit 0x4F8644AF03D0E0D6 inside native call 0xD80958FC74E988A6"}},
        MisuseCase{"PushWithoutInit", [] { nativePush64(1); }, {"nativePush64 without nativeInit"}},
        MisuseCase{"CallWithoutInit", [] { nativeCall(); }, {"nativeCall without nativeInit"}},
        MisuseCase{"TooManyArguments",
                   [] {
                       nativeInit(nativeNamed("player_ped").hash);
                       // One push more than the host holds. The 33rd is reported and dropped, so
                       // nativeCall then counts 32 arguments for a native that takes none, which
                       // gives the second fault.
                       for (int n = 0; n < 33; ++n)
                           nativePush64(0);
                       nativeCall();
                   },
                   {"too many arguments for 0xD80958FC74E988A6",
                    "0xD80958FC74E988A6 (player_ped) takes 0 arguments, was given 32"}},
        MisuseCase{"UnknownHash",
                   [] {
                       // A hash the host doesn't know is reported once over the two steps, not at
                       // both nativeInit and nativeCall.
                       nativeInit(0x0123456789ABCDEF);
                       nativeCall();
                   },
                   {"unknown native 0x0123456789ABCDEF"}},

        // ---- calls and waits against the frames
        MisuseCase{"CallOutsideAFrame",
                   idle,
                   {"native 0xD80958FC74E988A6 called outside a frame"},
                   [](HINSTANCE__* module, std::uint32_t reason, void*) -> int {
                       // a native from the library entry: the loader's thread, no frame
                       if (reason == DLL_PROCESS_ATTACH) {
                           call("player_ped", {});
                           // The script is still registered after the misplaced call; otherwise
                           // the fault for an entry that registers no script would join the list.
                           scriptRegister(module, idle);
                       }
                       return TRUE;
                   }},
        MisuseCase{"WaitOffTheScriptFiber",
                   idle,
                   {"scriptWait called off the script fiber"},
                   [](HINSTANCE__* module, std::uint32_t reason, void*) -> int {
                       // An entry of this kind can be called for other reasons than the attach;
                       // the test of the reason keeps the mistake to one occurrence.
                       if (reason == DLL_PROCESS_ATTACH) {
                           // No script fiber runs here, so the wait has nothing to suspend. It
                           // must report the fault and return, or the registration on the next
                           // line would never happen.
                           scriptWait(0);
                           scriptRegister(module, idle);
                       }
                       return TRUE;
                   }},
        MisuseCase{"WaitInsideACall",
                   [] {
                       nativeInit(nativeNamed("player_ped").hash);
                       // The wait is reported but still gives up the frame, whose end then finds
                       // the call open: the second fault. nativeCall runs once the script resumes,
                       // and must not add a third.
                       scriptWait(0);
                       nativeCall();
                   },
                   {"scriptWait inside native call 0xD80958FC74E988A6",
                    "the frame ended inside native call 0xD80958FC74E988A6"}},
        MisuseCase{"ScriptReturns",
                   [] {},
                   {"the script entry returned"},
                   [](HINSTANCE__* module, std::uint32_t reason, void*) -> int {
                       // The script is an empty function, so it returns as soon as it is started.
                       // The host must report that once and not again in the frames that follow.
                       if (reason == DLL_PROCESS_ATTACH) scriptRegister(module, [] {});
                       return TRUE;
                   }},

        // ---- texts, which the host game puts together across calls
        MisuseCase{"TextNeverDrawn",
                   [] {
                       // Adding a string doesn't complete a text. It stays open until it is drawn
                       // or measured, and the host checks for that when the frame ends.
                       call("text_begin", {text("STRING")});
                       call("text_add_string", {text("MISC")});
                   },
                   {"a text was begun and neither drawn nor measured by the end of the frame"}},
        MisuseCase{"TextInsideAnother",
                   [] {
                       call("text_begin", {text("STRING")});
                       // The second begin is the fault. line_count then closes the text, and no
                       // fault for an undrawn text is expected, so the first one mustn't be left
                       // open behind it.
                       call("line_count_begin", {text("STRING")});
                       call("line_count", {0, 0});
                   },
                   {"a text was begun inside another"}},
        MisuseCase{"TextOfAnUnknownForm",
                   [] {
                       call("text_begin", {text("CELL_EMAIL_BCON")});
                       // The draw closes the text even though its form was refused, which keeps
                       // the row to the one fault.
                       call("text_draw", {0, 0});
                   },
                   {"a text of an unknown form was begun"}},
        MisuseCase{"StringForNoText",
                   [] { call("text_add_string", {text("MISC")}); },
                   {"a string was added to no text"}},
        MisuseCase{"DrawWithoutBegin",
                   [] {
                       call("text_draw", {0, 0});
                   },
                   {"text_draw without its begin"}},
        MisuseCase{"LineCountWithoutBegin",
                   [] {
                       // The two closing natives are checked separately, and each fault names the
                       // one that was called.
                       call("line_count", {0, 0});
                   },
                   {"line_count without its begin"}},

        // ---- the library entry, which must register one script with its own module handle
        MisuseCase{"RegistersAnotherModule",
                   idle,
                   {"scriptRegister was given another module handle"},
                   [](HINSTANCE__*, std::uint32_t reason, void*) -> int {
                       // The wrong handle is the only fault expected: unlike the null entry in the
                       // next row, this registration still counts as one.
                       if (reason == DLL_PROCESS_ATTACH) scriptRegister(nullptr, idle);
                       return TRUE;
                   }},
        MisuseCase{"RegistersNoEntry",
                   idle,
                   {"scriptRegister was given no entry", "the library entry registered no script"},
                   [](HINSTANCE__* module, std::uint32_t reason, void*) -> int {
                       // Two faults come from one mistake: the null entry is reported at the call,
                       // and since it registers nothing, the check after the library entry fails
                       // as well.
                       if (reason == DLL_PROCESS_ATTACH) scriptRegister(module, nullptr);
                       return TRUE;
                   }},
        MisuseCase{"RegistersNothing",
                   idle,
                   {"the library entry registered no script"},
                   [](HINSTANCE__*, std::uint32_t, void*) -> int { return TRUE; }}),
    CaseName());

// ---- who hears what

// A sink that hears the calls of one native alone, and every event of its kinds.
class OneNative final : public emu::EventSink {
  public:
    void record(const emu::EventView& e) override {
        // `call` is read only for native events, the other kinds being noted by the name of their
        // kind. The names are copied into strings, so the list doesn't depend on the event after
        // record() returns.
        heard.emplace_back(e.kind == emu::EventKind::native
                               ? std::string_view(e.call->name())
                               : emu::eventKindNames[static_cast<int>(e.kind)]);
    }
    // Natives are compared by address, so `wanted` must point at the entry nativeNamed() returns,
    // not at a copy of it.
    bool hears(const emu::NativeInfo* native) const override { return native == wanted; }

    // Set this before attaching: the host asks hears() when the sink is attached.
    const emu::NativeInfo* wanted = nullptr;
    std::vector<std::string> heard;
};

// What a sink hears of a frame, beside another that hears it all: the calls of the natives it
// asked for, anew each time it is attached, and the kinds it was attached with.
TEST(Host, ASinkHearsOnlyTheNativesAndKindsItAsksFor) {
    emu::EventLog all;
    emu::Host host(emu::Options{}, emu::linkedPlugin(), &all);
    host.at(0).tap(emu::vkEnd);
    // The plug-in gets 1500 ms after the End key, so that the frames compared below are busy ones;
    // the test demands over 100 events in each.
    host.runUntil(1500);

    const auto expected = [&](std::string_view native, std::uint32_t kinds) {
        std::vector<std::string> out;
        for (const emu::Event& e : all.events()) {
            // Faults pass whatever kinds were asked for: a sink attached for the keys alone must
            // still be told of them.
            if ((kinds & emu::eventBit(e.kind)) == 0 && e.kind != emu::EventKind::fault) continue;
            if (e.kind != emu::EventKind::native)
                out.emplace_back(emu::eventKindNames[static_cast<int>(e.kind)]);
            else if (e.name() == native)
                out.emplace_back(native);
        }
        return out;
    };
    const struct {
        const char* name;
        const char* native;
        std::uint32_t kinds;
    } cases[] = {
        {"the texts drawn, of every kind", "text_draw", emu::allEvents},
        {"another native, attached anew", "draw_rect", emu::allEvents},
        {"the keys alone", "text_draw", emu::eventBit(emu::EventKind::key)},
        {"the natives alone", "text_font", emu::eventBit(emu::EventKind::native)},
    };
    // One sink serves all the cases, so a choice of native or kinds left over from an earlier
    // attachment would show up as a wrong list.
    OneNative one;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists start empty, so that they cover the same single frame; the log would
        // otherwise still hold the 1500 ms before it.
        all.clear();
        one.heard.clear();
        one.wanted = &nativeNamed(c.native);
        host.attach(one, c.kinds);
        host.runFrame();
        // Detaching ends this choice of kinds, and the next case attaches the sink afresh with its
        // own.
        host.detach(one);
        EXPECT_GT(all.events().size(), 100u) << "the other sink hears the frame whole";
        EXPECT_EQ(one.heard, expected(c.native, c.kinds));
        // Two empty lists would be equal too, so a case whose frame held nothing to hear must not
        // pass.
        EXPECT_FALSE(one.heard.empty());
    }
}

// A key pressed is a press for the frame it goes down in, even when it is let go again before
// that frame starts; a key that stays down is pressed once.
TEST(Host, TellsTheKeysPressedAsAFrameStarts) {
    emu::Host host(emu::Options{}, emu::Plugin{registers<idle>, nothingToReset, {}});
    // All three changes fall between the starts of the first and second frames. Numpad 2 is up
    // again by then and still has to be listed, before Back, in the order they went down.
    host.at(10).down(emu::vkNumpad(2)).up(emu::vkNumpad(2)).down(emu::vkBack);
    host.at(20).down(emu::vkEnd);
    std::vector<std::vector<std::int32_t>> pressed;
    for (int frame = 0; frame < 4; ++frame) {
        host.runFrame();
        // pressed() speaks of the frame just run, so it is collected after each one.
        pressed.push_back(host.pressed());
    }
    // Back and End are never let go, yet each is listed once only: Back is absent from the third
    // frame and End from the fourth.
    EXPECT_EQ(pressed, (std::vector<std::vector<std::int32_t>>{
                           {}, {emu::vkNumpad(2), emu::vkBack}, {emu::vkEnd}, {}}));
}

// ---- the tests' own reading of the trace

// A check that names a native the game doesn't know fails, rather than matching nothing.
TEST_F(Play, AMisspeltNativeNameFailsTheCheckLoudly) {
    using ::testing::Contains;
    using ::testing::Not;
    openMainMenu(0);
    const std::vector<NativeName> names = callNames(0, host().frame());
    // The two checks with names spelt right must work first, one for a native that was called and
    // one for a native that wasn't; the throws below are then due to the spelling.
    EXPECT_TRUE(::testing::Value(names, Contains("draw_rect")));
    EXPECT_TRUE(::testing::Value(names, Not(Contains("ped_create"))));

    EXPECT_THROW(calls("frontend_sond"), std::invalid_argument);
    EXPECT_THROW(firstCall("text_drw"), std::invalid_argument);
    // The most treacherous form: no call bears a misspelt name, so without the throw this negative
    // check would pass whatever the plug-in did. The list must not be empty, since it is the
    // comparison with an element that throws.
    EXPECT_THROW(::testing::Value(names, Not(Contains("ped_craete"))), std::invalid_argument);
    EXPECT_THROW(::testing::Value(effectNames(), ::testing::ElementsAre("hash_kye")),
                 std::invalid_argument);
}

}  // namespace

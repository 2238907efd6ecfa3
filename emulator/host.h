// The emulated script host, driving face: what tests, benchmarks and tools use to run the
// plug-in. The plug-in itself sees only the host-shaped face (script_host.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "natives.h"
#include "screen.h"
#include "world.h"

struct HINSTANCE__;

namespace emu {

class Coroutine;

// ---- trace

enum class EventKind : std::uint8_t { frame, native, key, tick, wait, fault };
constexpr std::uint32_t eventBit(EventKind k) {
    return 1u << static_cast<unsigned>(k);
}
constexpr std::uint32_t allEvents = 0x3f;

struct Arg {
    std::uint64_t slot = 0;
    std::string text;                          // kind s: the text as it was at the call
    std::int32_t outBefore = 0, outAfter = 0;  // kind o: the variable around the call
};

struct Event {
    EventKind kind;
    std::uint64_t frame = 0;
    std::uint32_t tick = 0;
    // native
    std::uint64_t hash = 0;
    const NativeInfo* native = nullptr;  // null for a hash the host game doesn't know
    std::vector<Arg> args;
    std::array<std::uint64_t, 3> result{};
    // key
    std::int32_t vk = 0;
    bool down = false;
    // wait
    std::uint32_t ms = 0;
    // fault
    std::string what;

    const char* name() const { return native != nullptr ? native->name : "unknown"; }
    std::int32_t argInt(std::size_t n) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(args.at(n).slot));
    }
    float argFloat(std::size_t n) const;
    std::int32_t resultInt() const { return static_cast<std::int32_t>(result[0]); }
};

// One JSON object, keys in a fixed order, no newline.
std::string toJson(const Event& e);
// A native call as people read it: name(arguments), then " = result" for a native that answers.
// Hashes are in hex, an out-argument is its value before and after the call: &256->0.
std::string callText(const Event& e);
// The name the trace gives a virtual key: END, BACK, NUMPAD0..NUMPAD9, else 0x hex.
std::string keyName(std::int32_t vk);
// 0x and the low `digits` hex digits of `value`, upper case: hashes and key codes.
std::string hexCode(std::uint64_t value, int digits);

// ---- host

// A text being put together between its begin native and its draw or line count.
struct TextCommand {
    enum class Kind : std::uint8_t { none, draw, lineCount } kind = Kind::none;
    std::string text;
};

// The plug-in as the host loads it: linked into the host program, with its library entry and a
// way to give it the zeroed data of a freshly loaded library; or, when `file` is set, a library
// file that the system loader loads (plugin_file.h).
struct Plugin {
    int (*entry)(HINSTANCE__* module, std::uint32_t reason, void* reserved) = nullptr;
    void (*freshLoad)() = nullptr;
    std::string file;
};

struct Options {
    std::uint32_t startTick = 12'345'678;  // a machine up for about three and a half hours
    std::uint32_t frameMs = 16;
    std::int32_t screenWidth = 1280;
    std::int32_t screenHeight = 720;
    std::uint32_t events = allEvents;  // the kinds the trace keeps

    // ---- answers the host game should never give, to show the plug-in lives through them
    std::optional<std::int32_t> lineCount;   // the line count answers this, not 1
    std::optional<float> characterHeight;    // the character height answers this
    std::optional<std::int32_t> createdPed;  // create-ped answers this and makes no ped
    std::optional<std::int32_t> addedBlip;   // add-blip answers this and makes no blip
    bool flakyModelChecks = false;           // the model checks say no at every third call
};

class Host;

// Schedules key changes at one virtual time: host.at(200).down(VK_END).
class KeyScript {
  public:
    KeyScript(Host& host, std::uint32_t ms) : host_(host), ms_(ms) {}
    KeyScript& down(std::int32_t vk);
    KeyScript& up(std::int32_t vk);
    KeyScript& tap(std::int32_t vk, std::uint32_t holdMs = 50);

  private:
    Host& host_;
    std::uint32_t ms_;
};

class Host {
  public:
    // Loads the plug-in: gives it fresh data and calls its entry with process attach, or has the
    // system loader load its file. Throws LoadError when the file can't be loaded.
    explicit Host(const Options& options, const Plugin& plugin);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host whose plug-in is running; the host-shaped face routes to it.
    static Host& current();

    // ---- driving
    KeyScript at(std::uint32_t ms) { return KeyScript(*this, ms); }
    // A key change takes effect at the start of the first frame at or after `ms`.
    void keyAt(std::uint32_t ms, std::int32_t vk, bool down);
    // Runs one frame: applies due key changes, resumes the script if its wait is over.
    void runFrame();
    // Runs every frame that starts before `ms`.
    void runUntil(std::uint32_t ms);
    // Makes the next frame start `ms` later than it would: the game hitched.
    void stall(std::uint32_t ms) { elapsed_ += ms; }

    // ---- reading
    std::uint64_t frame() const { return frame_; }      // the next frame to run
    std::uint32_t elapsed() const { return elapsed_; }  // its time since the host started
    std::uint32_t tick() const { return options_.startTick + elapsed_; }
    const Options& options() const { return options_; }
    const Screen& screen() const { return shown_; }  // what the last frame showed
    World& world() { return world_; }
    const World& world() const { return world_; }
    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    std::vector<const Event*> natives() const;  // the native calls, in order
    std::string traceJson() const;              // JSON Lines
    std::string worldJson() const;              // one JSON document
    const std::vector<std::string>& faults() const { return faults_; }
    int registrations() const { return registrations_; }  // scriptRegister calls

    // ---- the host-shaped face (script_host.cpp) lands here
    void scriptRegister(HINSTANCE__* module, void (*entry)());
    void scriptWait(std::uint32_t ms);
    void nativeInit(std::uint64_t hash);
    void nativePush64(std::uint64_t value);
    std::uint64_t* nativeCall();
    std::int16_t getAsyncKeyState(std::int32_t vk);
    std::uint32_t getTickCount();

    // ---- for native handlers
    Screen& drawing() { return drawing_; }
    TextStyle& textStyle() { return textStyle_; }
    TextCommand& textCommand() { return textCommand_; }
    void fault(std::string what);

  private:
    struct PendingKey {
        std::uint32_t ms;
        std::int32_t vk;
        bool down;
    };
    struct KeyState {
        bool down = false;
        bool pressedSinceQuery = false;
    };

    bool keeps(EventKind k) const { return (options_.events & eventBit(k)) != 0; }
    Event& record(EventKind k);

    Options options_;
    std::uint64_t frame_ = 0;
    std::uint32_t elapsed_ = 0;
    bool inFrame_ = false;

    std::vector<PendingKey> pendingKeys_;  // sorted by time
    std::size_t nextKey_ = 0;
    std::array<KeyState, 256> keys_{};

    HINSTANCE__* module_ = nullptr;      // known once the plug-in is loaded
    HINSTANCE__* registered_ = nullptr;  // the module scriptRegister was given
    bool fromFile_ = false;              // loaded by the system loader
    void (*scriptEntry_)() = nullptr;
    int registrations_ = 0;
    std::unique_ptr<Coroutine> script_;
    bool waiting_ = false;
    std::uint64_t waitFrame_ = 0;
    std::uint32_t waitTick_ = 0;
    std::uint32_t waitMs_ = 0;

    bool callOpen_ = false;
    std::uint64_t callHash_ = 0;
    std::array<std::uint64_t, 32> slots_{};
    std::size_t slotCount_ = 0;
    std::array<std::uint64_t, 4> result_{};

    Screen drawing_;  // this frame's draws
    Screen shown_;    // the last frame's
    TextStyle textStyle_;
    TextCommand textCommand_;
    World world_;
    std::vector<Event> events_;
    std::vector<std::string> faults_;
};

}  // namespace emu

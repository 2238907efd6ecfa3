/*
 * Runs one script at a time as a coroutine over a single global host state. Each runFrame() moves
 * the clock and, unless a wait is pending, resumes the script, which calls back into the global
 * functions at the end. These answer from that state and note themselves while recording is on;
 * scriptWait() hands control back to runFrame(). loadPlugin() or loadReplay() has to come before
 * the first frame, since they set the entry the coroutine starts from.
 */
#include "lean_host.h"

#include <array>
#include <cstring>
#include <memory>

#include "game/keys.h"
#include "host/coroutine.h"
#include "host/host.h"
#include "runtime/entry.h"
#include "runtime/natives.h"
#include "runtime/script_host.h"

namespace lean {

namespace {

// the emulated host's clock and screen, so a frame here is the frame measured there
const emu::Options defaults{};

struct Host {
    std::uint32_t tick = defaults.startTick;
    std::uint32_t frameMs = defaults.frameMs;
    std::array<bool, 256> keys{};

    void (*entry)() = nullptr;
    // Null from a load until the first frame after it, which is how runFrame() knows to start the
    // script without looking at the wait.
    std::unique_ptr<emu::Coroutine> script;
    std::uint32_t waitTick = 0;
    std::uint32_t waitMs = 0;

    std::uint64_t hash = 0;
    std::array<std::uint64_t, 16> slots{};
    std::size_t slotCount = 0;
    std::array<std::uint64_t, 3> result{};

    bool recording = false;
    std::vector<HostCall> frame;  // being recorded
    std::vector<HostCall> last;   // the latest complete frame

    std::vector<HostCall> replay;
    std::int32_t scratch[2] = {};  // stands in for the out-arguments of a replayed frame
};

Host host;

void note(HostCall::Kind kind, std::uint64_t value) {
    if (host.recording) host.frame.push_back({kind, value});
}

// Control gets back to runFrame() only through a recorded wait, so the recording needs one.
// scriptWait() notes the call before it yields, which makes the wait the last call of a recorded
// frame and one pass a frame.
void replayMain() {
    for (;;) {
        for (const HostCall& c : host.replay) {
            switch (c.kind) {
                case HostCall::Kind::init:
                    nativeInit(c.value);
                    break;
                case HostCall::Kind::push:
                    nativePush64(c.value);
                    break;
                case HostCall::Kind::pushScratch:
                    nativePush64(reinterpret_cast<std::uintptr_t>(&host.scratch[c.value]));
                    break;
                case HostCall::Kind::call:
                    nativeCall();
                    break;
                case HostCall::Kind::tick:
                    GetTickCount();
                    break;
                case HostCall::Kind::key:
                    GetAsyncKeyState(static_cast<int>(c.value));
                    break;
                case HostCall::Kind::wait:
                    scriptWait(static_cast<DWORD>(c.value));
                    break;
            }
        }
    }
}

void start(void (*entry)()) {
    host.script.reset();
    host.entry = entry;
    host.waitMs = 0;
    host.waitTick = host.tick;
}

}  // namespace

void loadPlugin() {
    host.script.reset();
    retinueFreshLoad();
    host.keys.fill(false);
    DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
    // DllMain() has to have led to scriptRegister() by now, which sets host.entry. The clock and
    // the frame length carry over from before the load.
    start(host.entry);
}

void loadReplay(std::span<const HostCall> frame) {
    // A copy, since the span may view host.last, which the next recorded frame swaps away.
    host.replay.assign(frame.begin(), frame.end());
    start(replayMain);
}

void runFrame() {
    host.tick += host.frameMs;
    if (!host.script) {
        host.script = std::make_unique<emu::Coroutine>(host.entry);
    } else if (host.tick - host.waitTick < host.waitMs) {
        // At 16 ms frames a wait of 40 is still pending at 16 and 32 and over at 48; the unsigned
        // subtraction holds when the tick wraps past zero. Returning here leaves lastFrame() as it
        // was.
        return;
    }
    host.frame.clear();
    host.script->resume();
    if (host.recording) host.last.swap(host.frame);
}

void runFrames(int n) {
    for (int i = 0; i < n; ++i)
        runFrame();
}

// The settling is counted in frames: 15 of 16 ms make 240 ms, so a much shorter frame length
// wouldn't outlast the 200.
void press(int vk) {
    setKey(vk, true);
    runFrame();
    setKey(vk, false);
    runFrames(15);  // past the 150 or 200 ms that follow a move or a selection
}

void openMenu(std::initializer_list<int> lines) {
    press(emu::vkEnd);
    for (const int line : lines) {
        // {1} moves down once and selects; {0} selects the line the menu opened on.
        for (int i = 0; i < line; ++i)
            press(emu::vkNumpad(2));
        press(emu::vkNumpad(5));
    }
}

void setFrameMs(std::uint32_t ms) {
    host.frameMs = ms;
}
void setTick(std::uint32_t tick) {
    host.tick = tick;
}
void setKey(int vk, bool down) {
    host.keys[static_cast<std::size_t>(vk & 0xff)] = down;
}
void setRecording(bool on) {
    host.recording = on;
}
const std::vector<HostCall>& lastFrame() {
    return host.last;
}

}  // namespace lean

// ---- the host-shaped face

void scriptRegister(HMODULE /*module*/, void (*entry)()) {
    lean::host.entry = entry;
}

void scriptWait(DWORD ms) {
    lean::note(lean::HostCall::Kind::wait, ms);
    lean::host.waitTick = lean::host.tick;
    lean::host.waitMs = ms == 0 ? 1 : ms;  // 0 still means the next frame
    lean::host.script->yield();
}

void nativeInit(std::uint64_t hash) {
    lean::note(lean::HostCall::Kind::init, hash);
    lean::host.hash = hash;
    lean::host.slotCount = 0;
}

// The slot is noted before the push counts it, so the first two pushes for getScreenSize record 0
// and 1, the indexes of host.scratch. The stack address itself would be stale in a replay.
void nativePush64(std::uint64_t value) {
    if (lean::host.recording) {
        // a frame's out-arguments live on its stack; the replay gives them scratch space
        if (lean::host.hash == natives::getScreenSize.hash)
            lean::note(lean::HostCall::Kind::pushScratch, lean::host.slotCount);
        else
            lean::note(lean::HostCall::Kind::push, value);
    }
    lean::host.slots[lean::host.slotCount++ & 15] = value;
}

std::uint64_t* nativeCall() {
    using lean::host;
    lean::note(lean::HostCall::Kind::call, 0);
    // Natives not listed below answer zero. The pointer returned is into this one buffer, so the
    // next call overwrites the answer.
    host.result = {};
    switch (host.hash) {
        case natives::getScreenSize.hash:
            *reinterpret_cast<std::int32_t*>(host.slots[0]) = lean::defaults.screenWidth;
            *reinterpret_cast<std::int32_t*>(host.slots[1]) = lean::defaults.screenHeight;
            break;
        case natives::endTextLineCount.hash:
            host.result[0] = 1;
            break;
        case natives::getCharacterHeight.hash: {
            const float height = 0.0175f;
            std::memcpy(host.result.data(), &height, sizeof height);
            break;
        }
        case natives::hashKey.hash:
            host.result[0] = 0x1B06D571;
            break;
        case natives::modelExists.hash:
        case natives::modelIsValid.hash:
        case natives::modelLoaded.hash:
        case natives::playerPed.hash:
        case natives::createPed.hash:
        case natives::addBlipForEntity.hash:
            host.result[0] = 1;
            break;
        default:
            break;
    }
    return host.result.data();
}

SHORT GetAsyncKeyState(int vKey) {
    lean::note(lean::HostCall::Kind::key, static_cast<std::uint64_t>(vKey));
    // -0x8000 sets just the high bit, the one that says the key is down.
    return lean::host.keys[static_cast<std::size_t>(vKey & 0xff)] ? static_cast<SHORT>(-0x8000)
                                                                  : SHORT{0};
}

DWORD GetTickCount() {
    lean::note(lean::HostCall::Kind::tick, 0);
    return lean::host.tick;
}

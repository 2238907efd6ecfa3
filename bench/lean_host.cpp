#include "lean_host.h"

#include <array>
#include <bit>
#include <memory>

#include "coroutine.h"
#include "runtime/platform.h"
#include "runtime/script_host.h"
#include "runtime/script_state.h"

extern "C" BOOL WINAPI DllMain(HMODULE module, DWORD reason, LPVOID reserved);

namespace lean {

namespace {

struct Host {
    std::uint32_t tick = 12'345'678;
    std::uint32_t frameMs = 16;
    std::array<bool, 256> keys{};

    void (*entry)() = nullptr;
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

constexpr std::uint64_t screenSize = 0x888D57E407E63624;

void note(HostCall::Kind kind, std::uint64_t value) {
    if (host.recording) host.frame.push_back({kind, value});
}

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
    scriptState = ScriptState{};
    host.keys.fill(false);
    DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr);
    start(host.entry);
}

void loadReplay(std::span<const HostCall> frame) {
    host.replay.assign(frame.begin(), frame.end());
    start(replayMain);
}

void runFrame() {
    host.tick += host.frameMs;
    if (!host.script) {
        host.script = std::make_unique<emu::Coroutine>(host.entry);
    } else if (host.tick - host.waitTick < host.waitMs) {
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

void press(int vk) {
    setKey(vk, true);
    runFrame();
    setKey(vk, false);
    runFrames(15);  // past the 150 or 200 ms that follow a move or a selection
}

void openMenu(std::initializer_list<int> lines) {
    press(0x23);  // End
    for (const int line : lines) {
        for (int i = 0; i < line; ++i)
            press(0x62);  // NUMPAD2
        press(0x65);      // NUMPAD5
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

void nativePush64(std::uint64_t value) {
    if (lean::host.recording) {
        // a frame's out-arguments live on its stack; the replay gives them scratch space
        if (lean::host.hash == lean::screenSize)
            lean::note(lean::HostCall::Kind::pushScratch, lean::host.slotCount);
        else
            lean::note(lean::HostCall::Kind::push, value);
    }
    lean::host.slots[lean::host.slotCount++ & 15] = value;
}

std::uint64_t* nativeCall() {
    using lean::host;
    lean::note(lean::HostCall::Kind::call, 0);
    host.result = {};
    switch (host.hash) {
        case lean::screenSize:
            *reinterpret_cast<std::int32_t*>(host.slots[0]) = 1280;
            *reinterpret_cast<std::int32_t*>(host.slots[1]) = 720;
            break;
        case 0x9040DFB09BE75706:  // line count
            host.result[0] = 1;
            break;
        case 0xDB88A37483346780:  // character height
            host.result[0] = std::bit_cast<std::uint32_t>(0.0175f);
            break;
        case 0xD24D37CC275948CC:  // string hash
            host.result[0] = 0x1B06D571;
            break;
        case 0x35B9E0803292B641:  // the model checks and the loaded query
        case 0xC0296A2EDF545E92:
        case 0x98A4EB5D89A0C952:
        case 0xD80958FC74E988A6:  // player ped
        case 0xD49F9B0955C367DE:  // create ped
        case 0x5CDE92C702A8FCE7:  // add blip
            host.result[0] = 1;
            break;
        default:
            break;
    }
    return host.result.data();
}

SHORT GetAsyncKeyState(int vKey) {
    lean::note(lean::HostCall::Kind::key, static_cast<std::uint64_t>(vKey));
    return lean::host.keys[static_cast<std::size_t>(vKey & 0xff)] ? static_cast<SHORT>(-0x8000)
                                                                  : SHORT{0};
}

DWORD GetTickCount() {
    lean::note(lean::HostCall::Kind::tick, 0);
    return lean::host.tick;
}

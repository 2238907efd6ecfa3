/*
 * Runs a plug-in's script against the emulated game, one frame at a time. Loading the plug-in
 * makes it call scriptRegister; runFrame then applies the keys that are due and resumes the script
 * on its coroutine until scriptWait yields back. In between, the script makes each native call as
 * nativeInit, one nativePush64 per argument, then nativeCall, which checks the slots against the
 * native's signature before its handler runs. Misuse by the plug-in is recorded as a fault and the
 * run goes on. Since currentHost is a single global, only one host can exist at a time.
 */
#include "host.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "coroutine.h"
#include "plugin_file.h"

namespace emu {

namespace {
Host* currentHost = nullptr;

// The module handle the plug-in is loaded at, as the loader would give it.
HINSTANCE__* const pluginModule = reinterpret_cast<HINSTANCE__*>(std::uintptr_t{0x180000000});

// A text argument longer than this is taken as one that was never terminated.
constexpr std::size_t maxTextLength = 4096;

std::string hex(std::uint64_t hash) {
    return hexCode(hash, 16);
}
}  // namespace

// ---- keys

KeyScript& KeyScript::down(std::int32_t vk) {
    host_.keyAt(ms_, vk, true);
    return *this;
}

KeyScript& KeyScript::up(std::int32_t vk) {
    host_.keyAt(ms_, vk, false);
    return *this;
}

KeyScript& KeyScript::tap(std::int32_t vk, std::uint32_t holdMs) {
    host_.keyAt(ms_, vk, true);
    // With holdMs 0 both changes fall at one time and apply in this order, so the key ends up
    // released but still counts as pressed.
    host_.keyAt(ms_ + holdMs, vk, false);
    return *this;
}

// Only the part of the list not yet applied is searched. A time already past therefore lands at
// its front and takes effect in the next frame, instead of being lost among the applied changes.
void Host::keyAt(std::uint32_t ms, std::int32_t vk, bool down) {
    // keep the list sorted by time; changes at one time apply in the order given
    const auto at = std::upper_bound(pendingKeys_.begin() + static_cast<std::ptrdiff_t>(nextKey_),
                                     pendingKeys_.end(), ms,
                                     [](std::uint32_t t, const PendingKey& k) { return t < k.ms; });
    pendingKeys_.insert(at, PendingKey{ms, vk & 0xff, down});
}

// ---- life

Host::Host(const Options& options, const Plugin& plugin) : options_(options) {
    if (currentHost != nullptr) throw std::logic_error("one emulated host at a time");
    drawing_.width = shown_.width = options_.screenWidth;
    drawing_.height = shown_.height = options_.screenHeight;

    // the library entry registers the script before the loader has returned the module handle
    currentHost = this;
    if (!plugin.file.empty()) {
        try {
            module_ = loadPluginFile(plugin.file);
        } catch (...) {
            // A constructor that throws gets no destructor call, so the pointer is cleared here;
            // left set, it would make each later host be refused.
            currentHost = nullptr;
            throw;
        }
        fromFile_ = true;
    } else {
        plugin.freshLoad();
        plugin.entry(pluginModule, 1, nullptr);
        module_ = pluginModule;
    }
    // scriptRegister can't compare handles while module_ is still unset, so a registration made
    // during loading is checked here.
    if (scriptEntry_ == nullptr)
        fault("the library entry registered no script");
    else if (registered_ != module_)
        fault("scriptRegister was given another module handle");
}

Host::~Host() {
    // unwinding the suspended script runs its destructors, which may still call in here
    script_.reset();
    // The library goes only after the script has unwound, because the destructors run then are the
    // library's own code. currentHost is cleared last, so that calls made during either step still
    // find the host.
    if (fromFile_) freePluginFile(module_);
    currentHost = nullptr;
}

Host& Host::current() {
    if (currentHost == nullptr) throw std::logic_error("no emulated host is running");
    return *currentHost;
}

void Host::fault(std::string what) {
    // Recorded without asking keeps(), so faults are in the trace whichever kinds are kept.
    // Nothing is thrown: the caller decides whether to carry on or give up the call.
    Event& e = record(EventKind::fault);
    e.what = what;
    faults_.push_back(std::move(what));
}

// Fill in the returned event before recording another, since adding one may move those already
// stored.
Event& Host::record(EventKind k) {
    Event& e = events_.emplace_back();
    e.kind = k;
    e.frame = frame_;
    e.tick = tick();
    return e;
}

// ---- frames

void Host::runFrame() {
    if (keeps(EventKind::frame)) record(EventKind::frame);

    while (nextKey_ < pendingKeys_.size() && pendingKeys_[nextKey_].ms <= elapsed_) {
        const PendingKey& k = pendingKeys_[nextKey_++];
        KeyState& state = keys_[k.vk];
        // Remembers a press until the next query, so a tap that begins and ends between two
        // queries is still noticed. A repeated down on a held key is no new press.
        if (k.down && !state.down) state.pressedSinceQuery = true;
        state.down = k.down;
    }

    // The swap below leaves an older frame's draws in here. Clearing them every frame also means
    // that a frame in which the script isn't resumed shows an empty screen.
    drawing_.draws.clear();
    drawing_.width = options_.screenWidth;
    drawing_.height = options_.screenHeight;
    inFrame_ = true;
    if (scriptEntry_ != nullptr) {
        if (!script_) {
            script_ = std::make_unique<Coroutine>(scriptEntry_);
            script_->resume();
        } else if (waiting_ && frame_ > waitFrame_ && tick() - waitTick_ >= waitMs_) {
            waiting_ = false;
            script_->resume();
        }
        if (script_->finished()) {
            fault("the script entry returned");
            // Without an entry, later frames skip the script and the fault isn't repeated.
            scriptEntry_ = nullptr;
        }
    }
    inFrame_ = false;
    if (callOpen_) fault("the frame ended inside native call " + hex(callHash_));
    std::swap(shown_, drawing_);

    ++frame_;
    elapsed_ += options_.frameMs;
}

// Runs whole frames, so it can pass ms: from 0 with 16 ms frames, runUntil(100) runs seven and
// stops at 112. The last of them began at 96, so a key change set for 100 is still pending.
// frameMs must be above 0 for the loop to end.
void Host::runUntil(std::uint32_t ms) {
    while (elapsed_ < ms)
        runFrame();
}

// ---- the host-shaped face

void Host::scriptRegister(HINSTANCE__* module, void (*entry)()) {
    ++registrations_;
    registered_ = module;
    if (module_ != nullptr && module != module_)
        fault("scriptRegister was given another module handle");
    if (entry == nullptr) fault("scriptRegister was given no entry");
    // The latest registration wins, even one just faulted; a null entry leaves runFrame with no
    // script to run.
    scriptEntry_ = entry;
}

void Host::scriptWait(std::uint32_t ms) {
    if (!script_ || !script_->inside()) {
        fault("scriptWait called off the script fiber");
        return;
    }
    if (callOpen_) fault("scriptWait inside native call " + hex(callHash_));
    if (keeps(EventKind::wait)) record(EventKind::wait).ms = ms;
    // The wait must be fully noted before yield, which hands control back to runFrame; this
    // function returns only once runFrame finds the wait over.
    waiting_ = true;
    waitFrame_ = frame_;
    waitTick_ = tick();
    waitMs_ = ms;
    script_->yield();
}

void Host::nativeInit(std::uint64_t hash) {
    if (callOpen_) fault("nativeInit " + hex(hash) + " inside native call " + hex(callHash_));
    callOpen_ = true;
    callHash_ = hash;
    // Starting over drops whatever an unfinished earlier call had pushed.
    slotCount_ = 0;
}

void Host::nativePush64(std::uint64_t value) {
    if (!callOpen_) {
        fault("nativePush64 without nativeInit");
        return;
    }
    if (slotCount_ == slots_.size()) {
        fault("too many arguments for " + hex(callHash_));
        return;
    }
    slots_[slotCount_++] = value;
}

std::uint64_t* Host::nativeCall() {
    // Cleared first, so every early return below hands back zeros. The storage belongs to the host
    // and the next nativeCall overwrites it.
    result_.fill(0);
    if (!callOpen_) {
        fault("nativeCall without nativeInit");
        return result_.data();
    }
    callOpen_ = false;
    if (!inFrame_) fault("native " + hex(callHash_) + " called outside a frame");

    const NativeInfo* info = findNative(callHash_);
    const bool traced = keeps(EventKind::native);
    // an index, not a pointer: a handler's fault adds events
    std::size_t traceAt = 0;
    // Recorded ahead of the checks, so a refused or unknown call is traced too, with its raw
    // slots.
    if (traced) {
        traceAt = events_.size();
        Event& e = record(EventKind::native);
        e.hash = callHash_;
        e.native = info;
        e.args.resize(slotCount_);
        for (std::size_t n = 0; n < slotCount_; ++n)
            e.args[n].slot = slots_[n];
    }
    if (info == nullptr) {
        fault("unknown native " + hex(callHash_));
        return result_.data();
    }

    const std::size_t expected = std::strlen(info->args);
    if (slotCount_ != expected) {
        fault(hex(callHash_) + " (" + info->name + ") takes " + std::to_string(expected) +
              " arguments, was given " + std::to_string(slotCount_));
        return result_.data();
    }
    // Handlers decode slots by position without checking them, so one bad argument refuses the
    // whole call. For kind i, -1 must arrive as 0x00000000FFFFFFFF; sign-extended to 64 bits it
    // has high bits set and is refused. A bool slot holding 2 is refused as well.
    for (std::size_t n = 0; n < expected; ++n) {
        const char kind = info->args[n];
        if (kind != 's' && kind != 'o') {
            // a 32-bit value fills the low half of its slot, a bool is 0 or 1
            const bool fits = kind == 'b' ? slots_[n] <= 1 : (slots_[n] >> 32) == 0;
            if (!fits) {
                fault(hex(callHash_) + " (" + info->name + "): argument " + std::to_string(n) +
                      (kind == 'b' ? " is not a bool" : " has bits in its high half"));
                return result_.data();
            }
            continue;
        }
        if (slots_[n] == 0) {
            fault(hex(callHash_) + " (" + info->name + "): argument " + std::to_string(n) +
                  " is a null pointer");
            return result_.data();
        }
        if (kind == 's') {
            const char* text = reinterpret_cast<const char*>(slots_[n]);
            // The scan reads at most maxTextLength bytes, so the longest text that passes has 4095
            // characters before its NUL.
            const std::size_t length = strnlen(text, maxTextLength);
            if (length == maxTextLength) {
                fault(hex(callHash_) + " (" + info->name + "): text argument " + std::to_string(n) +
                      " is not NUL-terminated");
                return result_.data();
            }
            if (traced) events_[traceAt].args[n].text.assign(text, length);
        } else if (traced) {
            // Read now because the handler may overwrite it; outAfter is taken from the same
            // address once the handler has returned.
            events_[traceAt].args[n].outBefore = *reinterpret_cast<const std::int32_t*>(slots_[n]);
        }
    }

    info->handler(*this, Call{slots_.data(), slotCount_, result_.data()});

    if (traced) {
        Event& e = events_[traceAt];
        for (std::size_t n = 0; n < expected; ++n)
            if (info->args[n] == 'o')
                e.args[n].outAfter = *reinterpret_cast<const std::int32_t*>(slots_[n]);
        // Three slots cover the widest result kind, v, which puts one float in each.
        std::copy_n(result_.begin(), 3, e.result.begin());
    }
    return result_.data();
}

std::int16_t Host::getAsyncKeyState(std::int32_t vk) {
    KeyState& state = keys_[vk & 0xff];
    const bool down = state.down;
    const bool pressed = state.pressedSinceQuery;
    // Asking uses up the press: the first query of a newly held key gives 0x8001, the next 0x8000
    // while it stays down.
    state.pressedSinceQuery = false;
    if (keeps(EventKind::key)) {
        Event& e = record(EventKind::key);
        e.vk = vk;
        e.down = down;
    }
    return static_cast<std::int16_t>((down ? 0x8000 : 0) | (pressed ? 1 : 0));
}

std::uint32_t Host::getTickCount() {
    if (keeps(EventKind::tick)) record(EventKind::tick);
    return tick();
}

// The pointers lead into events_ itself, so use them before the host runs on and records more.
std::vector<const Event*> Host::natives() const {
    std::vector<const Event*> out;
    for (const Event& e : events_)
        if (e.kind == EventKind::native) out.push_back(&e);
    return out;
}

std::string Host::worldJson() const {
    return world_.toJson();
}

std::string Host::traceJson() const {
    std::string out;
    // Events come out in the order recorded, so a fault over a call's arguments follows that
    // call's own event when natives are kept.
    for (const Event& e : events_) {
        out += toJson(e);
        out += '\n';
    }
    return out;
}

}  // namespace emu

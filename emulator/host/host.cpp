/*
 * Runs a plug-in's script against an emulated game in virtual time. Host only forwards to
 * HostCore, which loads the plug-in and takes the entry it registers. Each frame applies the keys
 * that are due, resumes the script's coroutine if its wait is over, shows what was drawn and moves
 * the clock on. The script calls back in through nativeInit, nativePush64 and nativeCall, in that
 * order, and hands control back with scriptWait. Misuse by the script is collected as faults
 * rather than thrown, and attached sinks hear of events as they happen.
 */
#include "host/host.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "base/hex.h"
#include "host/host_core.h"

namespace emu {

namespace {

// The module handle the plug-in is loaded at, as the loader would give it; it fits a pointer of
// any width.
HINSTANCE__* const pluginModule = reinterpret_cast<HINSTANCE__*>(std::uintptr_t{0x10000000});

// A text argument longer than this is taken as one that was never terminated.
constexpr std::size_t maxTextLength = 4096;

std::string hex(std::uint64_t hash) {
    return hexCode(hash, 16);
}

// Virtual time stops at the end of 64 bits rather than wrap, so a loop that runs frames until a
// time always ends.
std::uint64_t later(std::uint64_t ms, std::uint64_t by) {
    // The test comes before the sum, which could itself wrap: 5 below the maximum plus 16 gives
    // the maximum, not 10.
    return ms > UINT64_MAX - by ? UINT64_MAX : ms + by;
}
}  // namespace

// ---- the driving face

KeyScript& KeyScript::down(std::int32_t vk) {
    host_.keyAt(ms_, vk, true);
    return *this;
}

KeyScript& KeyScript::up(std::int32_t vk) {
    host_.keyAt(ms_, vk, false);
    return *this;
}

// With 16 ms frames from 0, a tap at 200 held for 50 goes down in the frame at 208 and up in the
// one at 256. When both changes fall in one frame the key ends up, but getAsyncKeyState still
// reports the press.
KeyScript& KeyScript::tap(std::int32_t vk, std::uint32_t holdMs) {
    host_.keyAt(ms_, vk, true);
    host_.keyAt(ms_ + holdMs, vk, false);
    return *this;
}

Host::Host(const Options& options, const Plugin& plugin, EventSink* sink)
    : core_(std::make_unique<HostCore>(options, plugin, sink)) {}
// Defaulted here because the unique_ptr needs HostCore to be a complete type to delete it.
Host::~Host() = default;

void Host::keyAt(std::uint64_t ms, std::int32_t vk, bool down) {
    core_->keyAt(ms, vk, down);
}
void Host::runFrame() {
    core_->runFrame();
}
// A frame starting exactly at ms is left for later: from 0 with 16 ms frames, runUntil(100) runs
// the seven that start at 0 to 96 and leaves elapsed at 112.
void Host::runUntil(std::uint64_t ms) {
    while (core_->elapsed < ms)
        core_->runFrame();
}
void Host::stall(std::uint64_t ms) {
    core_->elapsed = later(core_->elapsed, ms);
}
void Host::frameLengths(std::vector<FrameRun> runs) {
    core_->frameLengths(std::move(runs));
}
void Host::attach(EventSink& sink, std::uint32_t events) {
    core_->attach(sink, events);
}
void Host::detach(EventSink& sink) {
    core_->detach(sink);
}
std::uint64_t Host::frame() const {
    return core_->frame;
}
std::uint64_t Host::elapsed() const {
    return core_->elapsed;
}
std::uint32_t Host::frameLength() const {
    return core_->frameLength();
}
std::uint32_t Host::tick() const {
    return core_->tick();
}
const Options& Host::options() const {
    return core_->options;
}
const Screen& Host::screen() const {
    return core_->shown;
}
// Between frames this is the buffer the swap in runFrame left behind, an older picture than
// screen(), until the next frame clears it.
const Screen& Host::drawing() const {
    return core_->game.drawing;
}
bool Host::keyDown(std::int32_t vk) const {
    return core_->keyDown(vk);
}
const std::vector<std::int32_t>& Host::pressed() const {
    return core_->pressedKeys;
}
World& Host::world() {
    return core_->game.world;
}
const World& Host::world() const {
    return core_->game.world;
}
const std::vector<std::string>& Host::faults() const {
    return core_->faults;
}
int Host::registrations() const {
    return core_->registrations;
}

// ---- life

HostCore::HostCore(const Options& o, const Plugin& plugin, EventSink* sink) : options(o) {
    // Attached before the plug-in loads, so the sink also hears the faults raised while loading.
    if (sink != nullptr) attach(*sink, allEvents);
    if (running_ != nullptr) throw std::logic_error("one emulated host at a time");
    game.answers = options.answers;
    game.drawing.width = shown.width = options.screenWidth;
    game.drawing.height = shown.height = options.screenHeight;

    // the library entry registers the script before the loader has returned the module handle
    running_ = this;
    if (!plugin.file.empty()) {
        try {
            module_ = loadPluginFile(plugin.file);
        } catch (...) {
            // The destructor doesn't run for a constructor that throws, so without this every
            // later host would be refused.
            running_ = nullptr;
            throw;
        }
        fromFile_ = true;
    } else {
        // Must come before the entry: a linked-in plug-in would otherwise start with the data an
        // earlier host's run left.
        plugin.freshLoad();
        // Reason 1 is process attach.
        plugin.entry(pluginModule, 1, nullptr);
        module_ = pluginModule;
    }
    // Checked only now, as module_ was still null when the entry registered. Either finding is
    // just a fault; with no entry, frames run without a script.
    if (scriptEntry_ == nullptr)
        fault("the library entry registered no script");
    else if (registered_ != module_)
        fault("scriptRegister was given another module handle");
}

HostCore::~HostCore() {
    // unwinding the suspended script runs its destructors, which may still call in here
    script_.reset();
    // Only after the script is gone, because its code lies in the library; running_ is cleared
    // last, so calls made by the unwinding still find this host.
    if (fromFile_) freePluginFile(module_);
    running_ = nullptr;
}

HostCore& HostCore::noneRunning() {
    throw std::logic_error("no emulated host is running");
}

void HostCore::attach(EventSink& sink, std::uint32_t events) {
    if (sinks_.size() == maxSinks) throw std::logic_error("more event sinks than the host keeps");
    // The mask means a sink can't ask for a kind that the options left out. wanted_ is the union
    // over all sinks.
    sinks_.push_back({&sink, events & options.events});
    wanted_ |= sinks_.back().events;
    ++sinksVersion_;
}

void HostCore::detach(EventSink& sink) {
    std::erase_if(sinks_, [&](const Listener& l) { return l.sink == &sink; });
    // Rebuilt from nothing, since another sink may still want a kind the departed one asked for.
    wanted_ = 0;
    for (const Listener& l : sinks_)
        wanted_ |= l.events;
    // Hearers are bits by position, and removal shifts them: with the second of three sinks gone,
    // the third moves from bit 2 to bit 1. The new version makes nativeCall work out its cached
    // bits again.
    ++sinksVersion_;
}

// Which sinks hear the calls of `info`, a bit each.
std::uint32_t HostCore::hearers(const NativeInfo* info) const {
    std::uint32_t out = 0;
    for (std::size_t i = 0; i < sinks_.size(); ++i)
        if ((sinks_[i].events & eventBit(EventKind::native)) != 0 && sinks_[i].sink->hears(info))
            out |= 1u << i;
    return out;
}

// Faults are told to every sink, whichever kinds it was asked for.
void HostCore::fault(std::string what) {
    if (!sinks_.empty()) {
        EventView e = view(EventKind::fault);
        e.what = what;
        for (const Listener& l : sinks_)
            l.sink->record(e);
    }
    // Moved only after the sinks are told, because the event's text points into it.
    faults.push_back(std::move(what));
}

// ---- keys and frames

void HostCore::keyAt(std::uint64_t ms, std::int32_t vk, bool down) {
    // keep the list sorted by time; changes at one time apply in the order given
    const auto at = std::upper_bound(pendingKeys_.begin() + static_cast<std::ptrdiff_t>(nextKey_),
                                     pendingKeys_.end(), ms,
                                     [](std::uint64_t t, const PendingKey& k) { return t < k.ms; });
    // The search starts at nextKey_, so a change for a time already past still lands among those
    // not yet applied and takes effect in the next frame. The mask keeps the key code within
    // keys_.
    pendingKeys_.insert(at, PendingKey{ms, vk & 0xff, down});
}

void HostCore::frameLengths(std::vector<FrameRun> runs) {
    // A run of 0 would stall nextFrameLength, which counts a frame first and then compares for
    // equality.
    std::erase_if(runs, [](const FrameRun& r) { return r.count == 0; });
    frameRuns_ = std::move(runs);
    frameRun_ = 0;
    frameRunUsed_ = 0;
}

std::uint32_t HostCore::nextFrameLength() {
    // Read before the position moves, so the last frame of a run still gets that run's length: a
    // run of 2 is left during the second call.
    const std::uint32_t length = frameLength();
    if (frameRun_ < frameRuns_.size() && ++frameRunUsed_ == frameRuns_[frameRun_].count) {
        ++frameRun_;
        frameRunUsed_ = 0;
    }
    return length;
}

void HostCore::runFrame() {
    if (wants(EventKind::frame)) emit(view(EventKind::frame), eventBit(EventKind::frame));

    pressedKeys.clear();
    while (nextKey_ < pendingKeys_.size() && pendingKeys_[nextKey_].ms <= elapsed) {
        const PendingKey& k = pendingKeys_[nextKey_++];
        KeyState& state = keys_[static_cast<std::size_t>(k.vk)];
        // Only a change from up to down is a press; a repeated down changes nothing.
        if (k.down && !state.down) {
            state.pressedSinceQuery = true;
            pressedKeys.push_back(k.vk);
        }
        state.down = k.down;
    }
    // the keys applied are let go once they are many; the list only ever grows at its end
    if (nextKey_ >= 4096 && nextKey_ * 2 >= pendingKeys_.size()) {
        // At least half the list has been applied by now, so the erase moves no more entries than
        // it drops: 6000 applied of 12000 go, 5000 of 12000 stay.
        pendingKeys_.erase(pendingKeys_.begin(),
                           pendingKeys_.begin() + static_cast<std::ptrdiff_t>(nextKey_));
        nextKey_ = 0;
    }

    // The last swap left an older picture in this buffer.
    game.drawing.draws.clear();
    game.drawing.width = options.screenWidth;
    game.drawing.height = options.screenHeight;
    game.frame = frame;
    callsInFrame_ = 0;
    inFrame_ = true;
    if (scriptEntry_ != nullptr) {
        if (!script_) {
            script_ = std::make_unique<Coroutine>(scriptEntry_);
            script_->resume();
        } else if (waiting_ && frame > waitFrame_ && tick() - waitTick_ >= waitMs_) {
            // Cleared before the resume, because the script sets it again in its next scriptWait.
            // A wait of 0 still ends no sooner than the next frame. The unsigned difference
            // survives a tick that wraps: from 0xFFFFFFF8 to 8 is 16 ms.
            waiting_ = false;
            script_->resume();
        }
        if (script_->finished()) {
            fault("the script entry returned");
            // Without this the finished script would raise the same fault in every later frame.
            scriptEntry_ = nullptr;
        }
    }
    inFrame_ = false;
    if (callOpen_) fault("the frame ended inside native call " + hex(call_.hash));
    if (game.textCommand.kind != TextCommand::Kind::none) {
        fault("a text was begun and neither drawn nor measured by the end of the frame");
        // Dropped so that the fault is told once and the next frame starts with no text open.
        game.textCommand.kind = TextCommand::Kind::none;
    }
    std::swap(shown, game.drawing);

    // Advanced last, so the faults above still carry the number of the frame they belong to.
    ++frame;
    elapsed = later(elapsed, nextFrameLength());
}

// ---- the host-shaped face

void HostCore::scriptRegister(HINSTANCE__* module, void (*entry)()) {
    ++registrations;
    registered_ = module;
    // While the plug-in loads, module_ is null and the constructor makes this check instead.
    if (module_ != nullptr && module != module_)
        fault("scriptRegister was given another module handle");
    if (entry == nullptr) fault("scriptRegister was given no entry");
    scriptEntry_ = entry;
}

void HostCore::scriptWait(std::uint32_t ms) {
    // Only the script's own stack can be suspended; a yield from the host side would switch from
    // the wrong one.
    if (!script_ || !script_->inside()) {
        fault("scriptWait called off the script fiber");
        return;
    }
    if (callOpen_) fault("scriptWait inside native call " + hex(call_.hash));
    if (wants(EventKind::wait)) {
        EventView e = view(EventKind::wait);
        e.ms = ms;
        emit(e, eventBit(EventKind::wait));
    }
    // All of this must be set before the yield, since runFrame reads it to decide when to resume.
    // The call returns to the script only then.
    waiting_ = true;
    waitFrame_ = frame;
    waitTick_ = tick();
    waitMs_ = ms;
    script_->yield();
}

void HostCore::nativeInit(std::uint64_t hash) {
    // The call left open is abandoned: its slots are dropped and the new one takes its place.
    if (callOpen_) fault("nativeInit " + hex(hash) + " inside native call " + hex(call_.hash));
    callOpen_ = true;
    call_.hash = hash;
    call_.count = 0;
    call_.textBytes = 0;
}

void HostCore::nativePush64(std::uint64_t value) {
    if (!callOpen_) {
        fault("nativePush64 without nativeInit");
        return;
    }
    // The slot array is full at 32; further values are dropped, each with a fault.
    if (call_.count == NativeCall::maxSlots) {
        fault("too many arguments for " + hex(call_.hash));
        return;
    }
    call_.slots[call_.count++] = value;
}

// Checks the slots from the front and, for a traced call, notes what they point at. A bad slot n
// gives back n, which is below the count, so nativeCall doesn't run the handler.
std::size_t HostCore::checkSlots(const NativeInfo& info, bool traced) {
    const std::string_view kinds(info.args, info.argCount);
    if (call_.count != kinds.size()) {
        noteFault(hex(call_.hash) + " (" + info.name + ") takes " + std::to_string(kinds.size()) +
                  " arguments, was given " + std::to_string(call_.count));
        return 0;
    }
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        const char kind = kinds[n];
        const std::uint64_t slot = call_.slots[n];
        if (kind != 's' && kind != 'o') {
            // a 32-bit value fills the low half of its slot, a bool is 0 or 1
            const bool fits = kind == 'b' ? slot <= 1 : (slot >> 32) == 0;
            // An int of -1 must arrive as 0x00000000FFFFFFFF; sign-extended to 64 bits it is
            // refused.
            if (!fits) {
                noteFault(hex(call_.hash) + " (" + info.name + "): argument " + std::to_string(n) +
                          (kind == 'b' ? " is not a bool" : " has bits in its high half"));
                return n;
            }
            continue;
        }
        if (slot == 0) {
            noteFault(hex(call_.hash) + " (" + info.name + "): argument " + std::to_string(n) +
                      " is a null pointer");
            return n;
        }
        const auto address = static_cast<std::uintptr_t>(slot);
        if (kind == 's') {
            const char* text = reinterpret_cast<const char*>(address);
            // Reads at most 4096 bytes, so a text of 4095 characters passes and a longer one
            // counts as unterminated.
            const std::size_t length = strnlen(text, maxTextLength);
            if (length == maxTextLength) {
                noteFault(hex(call_.hash) + " (" + info.name + "): text argument " +
                          std::to_string(n) + " is not NUL-terminated");
                return n;
            }
            if (traced) {
                // A view of the caller's memory, not a copy, which is why a sink has to copy what
                // it keeps.
                call_.texts[n] = std::string_view(text, length);
                call_.textBytes += length;
            }
        } else if (traced) {
            // Read now, as the handler may overwrite the variable.
            call_.outBefore[n] = *reinterpret_cast<const std::int32_t*>(address);
        }
    }
    return kinds.size();
}

std::uint64_t* HostCore::nativeCall() {
    // The caller gets this buffer even after misuse, then full of zeros. The next call overwrites
    // it, so results must be read before that.
    result_.fill(0);
    if (!callOpen_) {
        fault("nativeCall without nativeInit");
        return result_.data();
    }
    callOpen_ = false;
    if (!inFrame_) fault("native " + hex(call_.hash) + " called outside a frame");
    ++callsInFrame_;

    CachedNative& native = lookUp(call_.hash);
    // Sinks are asked again only when the set of them has changed or the cache entry was replaced.
    if (native.sinksVersion != sinksVersion_) {
        native.hearers = hearers(native.info);
        native.sinksVersion = sinksVersion_;
    }
    const NativeInfo* info = native.info;
    const std::uint32_t heardBy = native.hearers;
    const bool traced = heardBy != 0;
    call_.native = info;

    if (info == nullptr) {
        noteFault("unknown native " + hex(call_.hash));
        call_.answered = false;
    } else if (const std::size_t checked = checkSlots(*info, traced); checked < call_.count) {
        // what the checks didn't reach is traced as empty
        if (traced) {
            call_.answered = false;
            // call_ is reused from call to call, so texts and values of an earlier one would
            // otherwise show up here.
            std::fill(call_.texts.begin() + checked, call_.texts.begin() + call_.count,
                      std::string_view());
            std::fill(call_.outBefore.begin() + checked, call_.outBefore.begin() + call_.count, 0);
            std::fill_n(call_.outAfter.begin(), call_.count, 0);
        }
    } else {
        info->handler(game, Call{call_.slots.data(), call_.count, result_.data()});
        for (std::string& what : game.faults)
            noteFault(std::move(what));
        // Moving the strings out leaves empty ones in the list, which would be told as faults of
        // the next call.
        game.faults.clear();
        if (traced) {
            call_.answered = true;
            for (std::size_t n = 0; n < call_.count; ++n)
                if (info->args[n] == 'o')
                    call_.outAfter[n] = *reinterpret_cast<const std::int32_t*>(
                        static_cast<std::uintptr_t>(call_.slots[n]));
        }
    }

    // the call's event comes first, then what was found wrong with it
    if (traced) {
        // The event carries only the first three words of the result.
        std::copy_n(result_.begin(), call_.result.size(), call_.result.begin());
        call_.index = callsInFrame_ - 1;  // a handler makes no call of its own
        EventView e = view(EventKind::native);
        e.call = &call_;
        for (std::size_t i = 0; i < sinks_.size(); ++i)
            if ((heardBy >> i & 1) != 0) sinks_[i].sink->record(e);
    }
    if (!callFaults_.empty()) {
        for (std::string& what : callFaults_)
            fault(std::move(what));
        callFaults_.clear();
    }
    return result_.data();
}

HostCore::CachedNative& HostCore::lookUp(std::uint64_t hash) {
    CachedNative& cached = nativeCache_[hash % nativeCache_.size()];
    // Each hash has one possible place, and a clash replaces what was there at the cost of a new
    // search. An unknown native is searched for every time, since a null info also marks an empty
    // entry.
    if (cached.info == nullptr || cached.hash != hash) cached = {hash, findNative(hash)};
    return cached;
}

std::int16_t HostCore::getAsyncKeyState(std::int32_t vk) {
    KeyState& state = keys_[static_cast<std::size_t>(vk & 0xff)];
    const bool down = state.down;
    const bool pressed = state.pressedSinceQuery;
    // A press is reported once. A key newly held reads 0x8001 and then 0x8000; one tapped and
    // already released reads 1 and then 0.
    state.pressedSinceQuery = false;
    if (wants(EventKind::key)) {
        EventView e = view(EventKind::key);
        e.vk = vk;
        e.down = down;
        emit(e, eventBit(EventKind::key));
    }
    return static_cast<std::int16_t>((down ? 0x8000 : 0) | (pressed ? 1 : 0));
}

std::uint32_t HostCore::getTickCount() {
    if (wants(EventKind::tick)) emit(view(EventKind::tick), eventBit(EventKind::tick));
    // The clock doesn't move while the script runs, so every reading within a frame is the same,
    // and a loop waiting for it to change must call scriptWait.
    return tick();
}

}  // namespace emu

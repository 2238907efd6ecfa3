#include "record/find.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>

#include "record/frame_calls.h"
#include "record/trace.h"

namespace emu {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The words remembered: past either bound the table starts again empty.
constexpr std::size_t mostRemembered = 1 << 16;
constexpr std::size_t mostKeyBytes = 8 << 20;

// A value's bytes, written at `p` or appended to `key`.
template <typename T>
char* put(char* p, const T& value) {
    std::memcpy(p, &value, sizeof value);
    return p + sizeof value;
}
template <typename T>
void append(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A hash of a key, eight bytes at a time: keys are compared whole, so it need only spread them.
std::uint64_t hashOf(std::string_view key) {
    std::uint64_t h = key.size() * 0x9e3779b97f4a7c15u;
    const auto mix = [&](std::uint64_t word) {
        h = (h ^ word) * 0xbf58476d1ce4e5b9u;
        h ^= h >> 31;
    };
    std::size_t at = 0;
    for (; at + 8 <= key.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, key.data() + at, 8);
        mix(word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, key.data() + at, key.size() - at);
    mix(tail);
    return h;
}

}  // namespace

// ---- the text

Needle::Needle(std::string_view text) : text_(text) {
    for (char& c : text_)
        c = lower(c);
}

bool Needle::in(std::string_view words) const {
    if (words.size() < text_.size()) return false;
    words_.assign(words);
    for (char& c : words_)
        c = lower(c);
    return words_.find(text_) != std::string::npos;
}

bool Needle::possibleIn(const std::bitset<256>& bytes) const {
    std::bitset<256> folded;
    for (std::size_t b = 0; b < bytes.size(); ++b)
        if (bytes[b]) folded.set(static_cast<unsigned char>(lower(static_cast<char>(b))));
    return std::all_of(text_.begin(), text_.end(),
                       [&](char c) { return folded[static_cast<unsigned char>(c)]; });
}

// ---- a frame matched

FrameMatch::FrameMatch(std::string_view text) : needle_(text) {
    // the lines that are a word and a number: only their digits change
    const auto bytes = [](const std::string& words) {
        std::bitset<256> out;
        for (const char c : words + "0123456789")
            out.set(static_cast<unsigned char>(c));
        return out;
    };
    ticks_ = needle_.possibleIn(bytes(tickText(0)));
    waits_ = needle_.possibleIn(bytes(waitText(0)));
    // the lines of calls that drew nothing are only worth following when they would be found
    groups_ = needle_.in(drawsNothing);
    keys_.fill(Verdict::unknown);
    table_.resize(1024);
}

void FrameMatch::begin(const Host& host) {
    host_ = &host;
    matched_ = false;
    groupCalls_ = 0;
    drawsSeen_ = 0;
}

bool FrameMatch::end(const Host& host) {
    closeGroup();  // calls that drew nothing before the frame ended
    // a line for each thing drawn, which the frame's screen now holds
    if (!matched_) checkDraws(host.screen());
    std::swap(frame_, last_);
    frame_.used = 0;
    frame_.calls.clear();
    return matched_;
}

bool FrameMatch::hears(const NativeInfo* native) const {
    return verdict(native).always != Verdict::no ||
           (groups_ && native != nullptr && native->role == Role::draws);
}

void FrameMatch::record(const EventView& e) {
    if (matched_) return;  // the frame is found: the rest of it can't change that
    switch (e.kind) {
        case EventKind::frame:
            return;
        case EventKind::native: {
            const NativeCall& call = *e.call;
            const bool draws = call.native != nullptr && call.native->role == Role::draws;
            if (!draws) closeGroup();
            checkCall(call);
            if (!groups_ || !draws) return;
            // a call that draws joins the line of what it drew, which it closes when it drew
            ++groupCalls_;
            const std::size_t drawn = host_->drawing().draws.size();
            if (drawn > drawsSeen_) {
                drawsSeen_ = drawn;
                groupCalls_ = 0;
            }
            return;
        }
        case EventKind::fault:
            // a line of its own, or a call of the open group's: the same words either way
            check(e.what);
            return;
        case EventKind::tick:
            closeGroup();
            if (ticks_) check(tickText(e.tick));
            return;
        case EventKind::key: {
            closeGroup();
            if (e.vk < 0 || e.vk > 0xff) return check(keyText(e.vk, e.down));
            Verdict& v = keys_[static_cast<std::size_t>(e.vk) * 2 + (e.down ? 1 : 0)];
            if (v == Verdict::unknown)
                v = needle_.in(keyText(e.vk, e.down)) ? Verdict::yes : Verdict::no;
            matched_ = v == Verdict::yes;
            return;
        }
        case EventKind::wait:
            closeGroup();
            if (waits_) check(waitText(e.ms));
            return;
    }
}

void FrameMatch::check(std::string_view words) {
    matched_ = matched_ || needle_.in(words);
}

// The calls that drew since the last line, if any, make a line that draws nothing: only
// followed when the text is in those words.
void FrameMatch::closeGroup() {
    if (groupCalls_ == 0) return;
    groupCalls_ = 0;
    matched_ = true;
}

// What the native alone says of its calls, worked out the first time it is met.
const FrameMatch::NativeVerdict& FrameMatch::verdict(const NativeInfo* native) const {
    NativeVerdict* v = &unknownNative_;
    if (native != nullptr) {
        // the table's rows lie a few dozen bytes apart: their addresses are spread by a multiply
        auto at = static_cast<std::size_t>(
            (reinterpret_cast<std::uintptr_t>(native) * 0x9e3779b97f4a7c15u) >> 56);
        while (natives_[at].known && natives_[at].native != native)
            at = (at + 1) % natives_.size();
        v = &natives_[at];
    }
    if (!v->known) {
        v->known = true;
        v->native = native;
        const std::string name = native != nullptr ? native->name : "unknown";
        if (!needle_.possibleIn(callTextBytes(native)))
            v->always = Verdict::no;
        else if (needle_.in(name + "("))  // how every call of it begins
            v->always = Verdict::yes;
    }
    return *v;
}

void FrameMatch::checkCall(const NativeCall& call) {
    const Verdict always = verdict(call.native).always;
    if (always != Verdict::unknown) {
        matched_ = always == Verdict::yes;
        return;
    }

    // the call by everything callText words it from, made at the end of the frame's keys
    const std::size_t bound = 1 + sizeof call.hash + sizeof call.count +
                              call.count * (sizeof call.slots[0] + sizeof call.texts[0].size()) +
                              call.textBytes + sizeof call.result;
    std::vector<char>& bytes = frame_.bytes;
    if (bytes.size() < frame_.used + bound)
        bytes.resize(std::max(2 * bytes.size(), frame_.used + bound));
    char* const start = bytes.data() + frame_.used;
    char* p = start;
    *p++ = 'c';
    p = put(p, call.hash);
    p = put(p, call.count);
    for (std::size_t n = 0; n < call.count; ++n) {
        switch (call.kind(n)) {
            case 's':
                p = put(p, call.texts[n].size());
                p = std::copy(call.texts[n].begin(), call.texts[n].end(), p);
                break;
            case 'o':
                p = put(p, call.outBefore[n]);
                p = put(p, call.outAfter[n]);
                break;
            default:
                p = put(p, call.slots[n]);
        }
    }
    p = put(p, call.result);
    const std::string_view key(start, static_cast<std::size_t>(p - start));
    frame_.used += key.size();

    // as at its place in the last frame, or anywhere before, or worded now
    const std::size_t n = frame_.calls.size();
    Verdict verdict = Verdict::unknown;
    if (n < last_.calls.size()) {
        const std::size_t from = n == 0 ? 0 : last_.calls[n - 1].end;
        if (std::string_view(last_.bytes.data() + from, last_.calls[n].end - from) == key)
            verdict = last_.calls[n].verdict;
    }
    if (verdict == Verdict::unknown) verdict = known(key);
    if (verdict == Verdict::unknown) verdict = remember(key, needle_.in(callText(call)));
    frame_.calls.push_back({static_cast<std::uint32_t>(frame_.used), verdict});
    matched_ = verdict == Verdict::yes;
}

void FrameMatch::checkDraws(const Screen& screen) {
    // most frames draw what the last one did, whose lines were all looked at and held nothing
    if (lastDrawsClear_ && screen.draws == lastDraws_ && screen.width == lastDrawsWidth_ &&
        screen.height == lastDrawsHeight_)
        return;
    for (const Draw& draw : screen.draws) {
        // the draw by everything drawText words it from
        key_.clear();
        key_ += 'd';
        append(key_, screen.width);
        append(key_, screen.height);
        if (draw.kind == Draw::Kind::text) {
            const TextDraw& t = draw.text;
            key_ += t.style.centre ? 'c' : 't';
            append(key_, t.x);
            append(key_, t.y);
            key_ += t.text;
        } else {
            const RectDraw& r = draw.rect;
            key_ += 'r';
            for (const float f : {r.x, r.y, r.width, r.height})
                append(key_, f);
            for (const std::int32_t c : {r.colour.r, r.colour.g, r.colour.b, r.colour.a})
                append(key_, c);
        }
        Verdict verdict = known(key_);
        if (verdict == Verdict::unknown)
            verdict = remember(key_, needle_.in(drawText(draw, screen)));
        if (verdict == Verdict::yes) {
            matched_ = true;
            lastDrawsClear_ = false;
            return;
        }
    }
    lastDraws_ = screen.draws;
    lastDrawsWidth_ = screen.width;
    lastDrawsHeight_ = screen.height;
    lastDrawsClear_ = true;
}

// Whether the words of `key` held the text, when it was worded before; unknown when not.
FrameMatch::Verdict FrameMatch::known(std::string_view key) const {
    const std::uint64_t hash = hashOf(key);
    for (auto at = static_cast<std::size_t>(hash) & (table_.size() - 1);;
         at = (at + 1) & (table_.size() - 1)) {
        const Entry& e = table_[at];
        if (e.length == 0) return Verdict::unknown;
        if (e.hash == hash && std::string_view(arena_).substr(e.offset, e.length) == key)
            return e.verdict;
    }
}

// Remembers whether the words of `key` `held` the text.
FrameMatch::Verdict FrameMatch::remember(std::string_view key, bool held) {
    const Verdict verdict = held ? Verdict::yes : Verdict::no;
    if (entries_ >= mostRemembered || arena_.size() + key.size() > mostKeyBytes) {
        std::fill(table_.begin(), table_.end(), Entry{});
        entries_ = 0;
        arena_.clear();
    }
    if (2 * (entries_ + 1) > table_.size()) {
        std::vector<Entry> old(table_.size() * 2);
        old.swap(table_);
        for (const Entry& e : old)
            if (e.length != 0) table_[slot(e.hash)] = e;
    }
    const std::uint64_t hash = hashOf(key);
    table_[slot(hash)] = Entry{hash, static_cast<std::uint32_t>(arena_.size()),
                               static_cast<std::uint32_t>(key.size()), verdict};
    arena_ += key;
    ++entries_;
    return verdict;
}

// The first empty slot of the table from where `hash` falls.
std::size_t FrameMatch::slot(std::uint64_t hash) const {
    auto at = static_cast<std::size_t>(hash) & (table_.size() - 1);
    while (table_[at].length != 0)
        at = (at + 1) & (table_.size() - 1);
    return at;
}

// ---- the find

const char* Find::refused(std::string_view text) {
    return text.empty() ? "there is nothing to find" : nullptr;
}

Find::Find(std::string_view text, std::int64_t from, int direction, std::uint64_t played)
    : match_(text), direction_(direction < 0 ? -1 : 1) {
    const auto last = static_cast<std::int64_t>(std::min<std::uint64_t>(played, INT64_MAX));
    from = std::clamp<std::int64_t>(from, -1, last);
    if (direction_ > 0) {
        first_ = static_cast<std::uint64_t>(std::min(from + 1, last));
        end_ = static_cast<std::uint64_t>(last);
    } else {
        end_ = static_cast<std::uint64_t>(std::max<std::int64_t>(from, 0));
    }
    if (text.empty()) first_ = end_;  // nothing to find: done at once
    next_ = first_;
}

bool Find::done() const {
    return (direction_ > 0 && found_ >= 0) || next_ >= end_;
}

void Find::run(Host& host) {
    const std::uint64_t frame = host.frame();
    next_ = frame + 1;
    if (frame < first_ || frame >= end_ || (direction_ > 0 && found_ >= 0)) {
        host.runFrame();
        return;
    }
    match_.begin(host);
    host.attach(match_);
    host.runFrame();
    host.detach(match_);
    if (match_.end(host)) found_ = static_cast<std::int64_t>(frame);
}

}  // namespace emu

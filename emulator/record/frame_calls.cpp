/*
 * Builds the JSON of one frame as text while the host's events arrive. record() turns most events
 * straight into a line, but calls to natives that draw gather in group_ until the screen's list of
 * draws grows or another kind of line interrupts them, and closeGroup() then wraps them into one.
 * json() closes what is still open and puts the counts and keys around the lines. Counts, buffers
 * and the number of draws seen carry over from event to event, so clear() must come before each
 * frame.
 */
#include "record/frame_calls.h"

#include <algorithm>
#include <cmath>

#include "base/float_text.h"
#include "game/keys.h"
#include "record/json.h"
#include "record/trace.h"

namespace emu {

namespace {

using json::appendInt;
using json::appendString;
using json::appendUnsigned;

// A position or size in pixels, to a tenth.
void appendPixels(std::string& out, float fraction, std::int32_t pixels) {
    // Scaling by ten before rounding keeps one decimal: 0.0436 of a height of 720 is 31.392, which
    // becomes 313.92, then 314, and is written as 31.4.
    appendFloatText(out, std::round(fraction * static_cast<float>(pixels) * 10.0f) / 10.0f);
}

void appendPlace(std::string& out, float x, float y, const Screen& screen) {
    appendPixels(out, x, screen.width);
    out += ", ";
    appendPixels(out, y, screen.height);
}

void appendKeyNames(std::string& out, const std::vector<std::int32_t>& keys) {
    json::appendList(
        out, keys, [&](std::int32_t vk) { appendString(out, keyName(vk)); }, false);
}

}  // namespace

std::string drawText(const Draw& draw, const Screen& screen) {
    std::string out;
    if (draw.kind == Draw::Kind::text) {
        const TextDraw& t = draw.text;
        out += "text ";
        // Quoted and escaped here for the reader; closeGroup() escapes the whole wording again for
        // the JSON, so a parser that undoes one level still shows the text in quotes.
        appendString(out, t.text);
        out += t.style.centre ? " centred at " : " at ";
        appendPlace(out, t.x, t.y, screen);
    } else {
        const RectDraw& r = draw.rect;
        out += "rectangle ";
        appendPixels(out, r.width, screen.width);
        out += " x ";
        appendPixels(out, r.height, screen.height);
        out += " at ";
        appendPlace(out, r.x, r.y, screen);
        out += ", colour";
        for (const std::int32_t v : {r.colour.r, r.colour.g, r.colour.b, r.colour.a}) {
            out += ' ';
            out += std::to_string(v);
        }
    }
    return out;
}

std::string tickText(std::uint32_t tick) {
    return "GetTickCount() = " + std::to_string(tick);
}

std::string keyText(std::int32_t vk, bool down) {
    return "GetAsyncKeyState(" + keyName(vk) + (down ? ") = down" : ") = up");
}

std::string waitText(std::uint32_t ms) {
    return "scriptWait(" + std::to_string(ms) + ")";
}

void FrameCalls::highlight(std::string_view text) {
    // An empty text must leave no needle at all, since an empty needle is held by every text and
    // would mark each line.
    highlight_.reset();
    if (!text.empty()) highlight_.emplace(text);
}

// The highlight outlives the frame. Setting drawsSeen_ to 0 relies on the screen's draws starting
// empty too: with some left over, the first call that draws would be taken to have drawn the last
// of them.
void FrameCalls::clear(std::uint64_t startMs) {
    startMs_ = startMs;
    calls_ = drawing_ = faults_ = 0;
    read_.clear();
    lines_.clear();
    group_.clear();
    groupCalls_ = groupFaults_ = 0;
    groupFound_ = false;
    drawsSeen_ = 0;
}

// `kind` goes in unescaped, so it must be plain text with nothing JSON would escape.
void FrameCalls::line(const char* kind, const std::string& text) {
    if (!lines_.empty()) lines_ += ',';
    lines_ += "{\"kind\":\"";
    lines_ += kind;
    lines_ += "\",\"text\":";
    appendString(lines_, text);
    if (found(text)) lines_ += ",\"found\":true";
    lines_ += '}';
}

// Must run between a call's text and its closing brace, as the mark is a member of that call's
// object. groupFound_ carries the match up to the draw's line.
void FrameCalls::groupCall(std::string_view text) {
    if (!found(text)) return;
    group_ += ",\"found\":true";
    groupFound_ = true;
}

// The calls that draw since the last line become a line of their own: what they drew, or that
// they drew nothing.
void FrameCalls::closeGroup(std::int64_t draw) {
    // With no group open this does nothing, so other events can call it without asking first.
    if (groupCalls_ == 0) return;
    if (!lines_.empty()) lines_ += ',';
    lines_ += "{\"kind\":\"draw\",\"draw\":";
    appendInt(lines_, draw);
    lines_ += ",\"text\":";
    const Screen& drawing = host_.drawing();
    const std::string text = draw >= 0
                                 ? drawText(drawing.draws[static_cast<std::size_t>(draw)], drawing)
                                 : std::string(drawsNothing);
    appendString(lines_, text);
    if (groupFound_ || found(text)) lines_ += ",\"found\":true";
    lines_ += ",\"calls\":[";
    lines_ += group_;
    lines_ += ']';
    if (groupFaults_ > 0) {
        lines_ += ",\"faults\":";
        appendUnsigned(lines_, groupFaults_);
    }
    lines_ += '}';
    group_.clear();
    groupCalls_ = groupFaults_ = 0;
    groupFound_ = false;
}

void FrameCalls::record(const EventView& e) {
    switch (e.kind) {
        case EventKind::frame:
            frame_ = e.frame;
            tick_ = e.tick;
            break;
        case EventKind::native: {
            const NativeCall& call = *e.call;
            ++calls_;
            // A call without a known native counts as one that doesn't draw. The open group is
            // closed before the line is written, which keeps the lines in the order of the calls.
            if (call.native == nullptr || call.native->role != Role::draws) {
                closeGroup(-1);
                line("native", callText(call));
                break;
            }
            ++drawing_;
            ++groupCalls_;
            if (!group_.empty()) group_ += ',';
            group_ += "{\"text\":";
            const std::string text = callText(call);
            appendString(group_, text);
            groupCall(text);
            group_ += '}';
            // a call that drew closes the line of the calls that made it
            const std::size_t drawn = host_.drawing().draws.size();
            // A draw shows by the list growing: from 3 to 4, say, closes the group as draw 3.
            if (drawn > drawsSeen_) {
                drawsSeen_ = drawn;
                closeGroup(static_cast<std::int64_t>(drawn) - 1);
            }
            break;
        }
        case EventKind::fault:
            ++faults_;
            // The leading comma below is right because an open group already holds at least one
            // call.
            if (groupCalls_ > 0) {
                // found in a call that draws: it stays with that call
                ++groupFaults_;
                group_ += ",{\"text\":";
                appendString(group_, e.what);
                groupCall(e.what);
                group_ += ",\"fault\":true}";
            } else {
                line("fault", std::string(e.what));
            }
            break;
        case EventKind::tick:
            closeGroup(-1);
            line("tick", tickText(e.tick));
            break;
        case EventKind::key:
            closeGroup(-1);
            // The search keeps out repeats while leaving the keys in the order first asked.
            if (std::find(read_.begin(), read_.end(), e.vk) == read_.end()) read_.push_back(e.vk);
            line("key", keyText(e.vk, e.down));
            break;
        case EventKind::wait:
            closeGroup(-1);
            line("wait", waitText(e.ms));
            break;
    }
}

std::string FrameCalls::json() {
    closeGroup(-1);  // calls that drew nothing before the frame ended
    std::string out = "{\"frame\":";
    appendUnsigned(out, frame_);
    out += ",\"ms\":";
    appendUnsigned(out, startMs_);
    out += ",\"tick\":";
    appendUnsigned(out, tick_);
    out += ",\"calls\":";
    appendUnsigned(out, calls_);
    out += ",\"drawing\":";
    appendUnsigned(out, drawing_);
    out += ",\"faults\":";
    appendUnsigned(out, faults_);
    std::vector<std::int32_t> down;
    // The keys are read from the host now, not gathered from events, so json() must be called
    // before they change for the next frame.
    for (std::int32_t vk = 1; vk < 0xff; ++vk)
        if (host_.keyDown(vk)) down.push_back(vk);
    out += ",\"keys\":{\"down\":";
    appendKeyNames(out, down);
    out += ",\"read\":";
    appendKeyNames(out, read_);
    out += "},\"lines\":[";
    out += lines_;
    out += "]}";
    return out;
}

}  // namespace emu

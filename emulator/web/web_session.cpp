#include "web/web_session.h"

#include <algorithm>

#include "host/linked_plugin.h"
#include "record/current_ped.h"
#include "record/json.h"
#include "record/world_view.h"

namespace emu {

namespace {

using json::appendFloat;
using json::appendInt;
using json::appendString;

Options liveOptions(std::uint32_t startTick) {
    Options o;
    o.startTick = startTick;
    // a frame lasts at least a millisecond; the page stretches each to the time it really took
    o.frameMs = 1;
    return o;
}

Options replayOptions(const Scenario& scenario) {
    Options o;
    if (scenario.startTick) o.startTick = *scenario.startTick;
    return o;
}

void appendColour(std::string& out, const Rgba& c) {
    for (const std::int32_t v : {c.r, c.g, c.b, c.a}) {
        out += ',';
        appendInt(out, v);
    }
}

}  // namespace

WebSession::WebSession(std::uint32_t startTick)
    : live_(true), trace_(std::make_unique<TraceWriter>(traceOut_)) {
    host_ = std::make_unique<Host>(liveOptions(startTick), linkedPlugin(), trace_.get());
    host_->attach(*this);
}

WebSession::WebSession(const Scenario& scenario)
    : live_(false), endMs_(scenario.endMs), trace_(std::make_unique<TraceWriter>(traceOut_)) {
    host_ = std::make_unique<Host>(replayOptions(scenario), linkedPlugin(), trace_.get());
    schedule(scenario, *host_);
    host_->attach(*this);
}

WebSession::~WebSession() {
    host_->detach(*this);
}

bool WebSession::ended() const {
    return !live_ && host_->elapsed() >= endMs_;
}

void WebSession::key(std::int32_t vk, bool down) {
    if (!live_ || vk <= 0 || vk > 0xff) return;
    const auto k = static_cast<std::size_t>(vk);
    if (down) {
        std::erase(heldBack_, vk);
        downFrame_[k] = host_->frame() + 1;  // 0 stands for never
        host_->keyAt(host_->elapsed(), vk, true);
    } else if (downFrame_[k] == host_->frame() + 1) {
        if (std::find(heldBack_.begin(), heldBack_.end(), vk) == heldBack_.end())
            heldBack_.push_back(vk);
    } else {
        host_->keyAt(host_->elapsed(), vk, false);
    }
}

void WebSession::frame(std::uint64_t atMs) {
    if (ended()) return;
    if (live_ && atMs > host_->elapsed()) host_->stall(atMs - host_->elapsed());
    host_->runFrame();
    for (const std::int32_t vk : heldBack_)
        host_->keyAt(host_->elapsed(), vk, false);
    heldBack_.clear();
}

void WebSession::record(const EventView& e) {
    if (e.kind == EventKind::fault) ++panelVersion_;
    if (e.kind != EventKind::native) return;
    const NativeCall& call = *e.call;
    if (call.native != nullptr && call.native->role == Role::draws) return;
    current_ = currentPedAfter(current_, call);
    ++panelVersion_;
}

const std::string& WebSession::screenJson() {
    const Screen& s = host_->screen();
    std::string& out = screen_;
    out.clear();
    out += "{\"width\":";
    appendInt(out, s.width);
    out += ",\"height\":";
    appendInt(out, s.height);
    out += ",\"draws\":";
    json::appendList(
        out, s.draws,
        [&](const Draw& d) {
            if (d.kind == Draw::Kind::rect) {
                const RectDraw& r = d.rect;
                out += "[0";
                for (const float v : {r.x, r.y, r.width, r.height}) {
                    out += ',';
                    appendFloat(out, v);
                }
                appendColour(out, r.colour);
            } else {
                const TextDraw& t = d.text;
                out += "[1,";
                appendFloat(out, t.x);
                out += ',';
                appendFloat(out, t.y);
                out += ',';
                appendInt(out, t.style.font);
                out += ',';
                appendFloat(out, t.style.scale);
                out += t.style.centre ? ",1" : ",0";
                appendColour(out, t.style.colour);
                out += ',';
                appendString(out, t.text);
            }
            out += ']';
        },
        false);
    out += '}';
    return out;
}

const std::string& WebSession::panelJson() {
    std::string& out = panel_;
    out = "{\"world\":";
    out += worldViewJson(worldView(host_->world(), current_));
    out += ",\"faults\":";
    json::appendList(
        out, host_->faults(), [&](const std::string& f) { appendString(out, f); }, false);
    out += '}';
    return out;
}

std::string& WebSession::traceBytes() {
    trace_->flush();
    return traceOut_.bytes;
}

}  // namespace emu

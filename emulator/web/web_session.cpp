#include "web/web_session.h"

#include <algorithm>
#include <iterator>

#include "base/quote.h"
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
    : live_(true),
      options_(liveOptions(startTick)),
      trace_(std::make_unique<TraceWriter>(traceOut_)) {
    timeline_.startTick = startTick;
    load(trace_.get());
    marks_.loaded(*host_);
}

WebSession::WebSession(const Scenario& scenario, std::string text)
    : live_(false),
      options_(replayOptions(scenario)),
      timeline_(scenario),
      text_(std::move(text)),
      trace_(std::make_unique<TraceWriter>(traceOut_)) {
    load(trace_.get());
    marks_.loaded(*host_);
}

WebSession::~WebSession() {
    host_->detach(*this);
}

void WebSession::load(EventSink* sink) {
    // the panel's version counts the faults too, which start again at none
    if (host_) panelVersion_ += host_->faults().size();
    calls_.reset();
    host_.reset();  // one emulated host at a time
    host_ = std::make_unique<Host>(options_, linkedPlugin(), sink);
    // the trace hears the load once, and from then on each frame once, when it is first played
    if (sink != nullptr) host_->detach(*sink);
    schedule(timeline_, *host_);
    calls_ = std::make_unique<FrameCalls>(*host_);
    calls_->highlight(highlight_);
    current_ = 0;
    ++panelVersion_;
}

bool WebSession::ended() const {
    return !live_ && host_->elapsed() >= timeline_.endMs;
}

void WebSession::keyAt(std::uint64_t ms, std::int32_t vk, bool down) {
    host_->keyAt(ms, vk, down);
    timeline_.keys.push_back({ms, vk, down});
}

void WebSession::key(std::int32_t vk, bool down) {
    if (!live_ || vk < 1 || vk > 0xfe || host_->frame() != played_) return;
    const auto k = static_cast<std::size_t>(vk);
    if (down) {
        std::erase(heldBack_, vk);
        downFrame_[k] = host_->frame() + 1;  // 0 stands for never
        keyAt(host_->elapsed(), vk, true);
    } else if (downFrame_[k] == host_->frame() + 1) {
        if (std::find(heldBack_.begin(), heldBack_.end(), vk) == heldBack_.end())
            heldBack_.push_back(vk);
    } else {
        keyAt(host_->elapsed(), vk, false);
    }
}

void WebSession::frame(std::uint64_t atMs) {
    if (ended()) return;
    const std::uint64_t elapsed = host_->elapsed();
    // live, the first frame starts at 0 and each new one when the page runs it, lasting as long
    // as a frame's length can say
    if (live_ && played_ > 0 && host_->frame() == played_ && atMs > elapsed)
        host_->stall(std::min<std::uint64_t>(atMs - elapsed, UINT32_MAX - options_.frameMs));
    runFrame(keepCalls_ || replayEndsNext());
    keepCalls_ = false;
}

void WebSession::runFrame(bool keepCalls) {
    const bool fresh = host_->frame() == played_;
    const std::uint64_t start = host_->elapsed();
    // a frame played before runs with nothing listening, as fast as the host runs: what the
    // session follows of it was kept when it was first played
    if (fresh) {
        if (host_->frame() >= traceFrom_) host_->attach(*trace_);
        host_->attach(*this);
    }
    if (keepCalls) listCalls();
    // a frame played for the first time is marked; played again, it was marked then
    if (fresh)
        marks_.run(*host_);
    else
        host_->runFrame();
    if (keepCalls) listedCalls();
    if (!fresh) {
        current_ = currentAt(host_->frame() - 1);
        ++panelVersion_;
        return;
    }
    host_->detach(*trace_);
    host_->detach(*this);
    ++played_;
    if (!live_) {
        replayDone_ = ended();
        return;
    }
    if (played_ > 1) {
        const auto length = static_cast<std::uint32_t>(start - lastStart_);
        std::vector<FrameRun>& runs = timeline_.frames;
        if (!runs.empty() && runs.back().ms == length)
            ++runs.back().count;
        else
            runs.push_back({length, 1});
    }
    lastStart_ = start;
    for (const std::int32_t vk : heldBack_)
        keyAt(host_->elapsed(), vk, false);
    heldBack_.clear();
}

// The calls of the frame that runs next are kept, with the world as it began.
void WebSession::listCalls() {
    before_ = worldViewJson(worldView(host_->world(), current_));
    calls_->clear(host_->elapsed());
    host_->attach(*calls_);
}

void WebSession::listedCalls() {
    host_->detach(*calls_);
    callsJson_ = calls_->json();
    callsFrame_ = host_->frame() - 1;
    ++panelVersion_;
}

void WebSession::openAt(std::uint64_t target) {
    beginOpenAt(target);
    work(UINT64_MAX);
}

std::int32_t WebSession::currentAt(std::uint64_t frame) const {
    const auto after =
        std::upper_bound(currentChanges_.begin(), currentChanges_.end(), frame,
                         [](std::uint64_t f, const CurrentChange& c) { return f < c.frame; });
    return after == currentChanges_.begin() ? 0 : std::prev(after)->current;
}

void WebSession::seek(std::uint64_t frame) {
    beginGoTo(frame, false, 0);
    work(UINT64_MAX);
}

void WebSession::beginGoTo(std::uint64_t frame, bool onward, std::uint32_t stepMs) {
    working_ = opening_ = finding_ = cancelled_ = false;
    find_.reset();
    change_.reset();
    if (!onward || replayDone_) {
        if (played_ == 0) return;
        frame = std::min(frame, played_ - 1);
    }
    if (static_cast<std::int64_t>(frame) == shown() && callsFrame_ == frame) return;
    if (static_cast<std::int64_t>(frame) <= shown()) load(nullptr);
    working_ = true;
    workTo_ = frame;
    workStepMs_ = stepMs;
}

void WebSession::beginOpenAt(std::uint64_t frame) {
    working_ = opening_ = finding_ = cancelled_ = false;
    find_.reset();
    change_.reset();
    if (played_ != 0) return;
    traceFrom_ = frame;
    working_ = opening_ = true;
    workTo_ = frame;
    workStepMs_ = 0;
}

const char* WebSession::beginFind(std::string_view text, std::int64_t from, int direction) {
    if (const char* why = Find::refused(text)) return why;
    if (text.size() > limits::findTextBytes.value) {
        static const std::string past = refusal(limits::findTextBytes);
        return past.c_str();
    }
    working_ = opening_ = finding_ = cancelled_ = false;
    change_.reset();
    highlight(text);
    found_ = -1;
    findFrom_ = shown();
    find_ = std::make_unique<Find>(text, from, direction, played_);
    if (find_->done()) {
        find_.reset();  // no frame to look in: nothing moves
        return nullptr;
    }
    // the frames it hears run from where the host stands, or from a fresh load
    if (host_->frame() > find_->first()) load(nullptr);
    working_ = finding_ = true;
    findDirection_ = direction;
    findBound_ = static_cast<std::uint64_t>(
        std::clamp<std::int64_t>(from, 0, static_cast<std::int64_t>(played_) - 1));
    return nullptr;
}

std::string WebSession::beginLastChange(std::string_view subject, std::string_view field,
                                        std::string_view item, CallPlace before) {
    const std::optional<Subject> asked = Subject::named(subject);
    if (!asked) return quotedWord(subject) + " is neither a ped's handle nor \"group\"";
    if (std::string why = FieldWatch::refused(*asked, field, item); !why.empty()) return why;
    working_ = opening_ = finding_ = cancelled_ = false;
    find_.reset();
    changed_.reset();
    findFrom_ = shown();
    change_ = std::make_unique<LastChange>(*asked, field, item, before, played_);
    if (change_->done()) {
        change_.reset();  // no call to look at: nothing moves
        return "";
    }
    // the walk hears every frame from a fresh load
    if (host_->frame() > 0) load(nullptr);
    // cancelled, it stands where its walk has reached, at or before the frame shown as it began
    working_ = finding_ = true;
    findDirection_ = -1;
    findBound_ = static_cast<std::uint64_t>(std::max<std::int64_t>(findFrom_, 0));
    return "";
}

// Runs the next frame of the find or the ask; once it is over, the work goes on to the frame to
// show.
void WebSession::search() {
    std::int64_t found = -1;
    if (find_) {
        find_->run(*host_);
        if (!find_->done()) return;
        found = found_ = find_->found();
        find_.reset();
        // listed afresh, highlighted, though it were the frame shown
        if (found >= 0) callsFrame_ = UINT64_MAX;
    } else {
        // the walk's last frame is listed as it runs: most often the frame shown as it began,
        // where the walk then ends, or the one that wrote the field
        const bool last = host_->frame() + 1 == change_->end();
        if (last) {
            current_ = host_->frame() > 0 ? currentAt(host_->frame() - 1) : 0;
            listCalls();
        }
        change_->run(*host_);
        if (last) listedCalls();
        if (!change_->done()) return;
        changed_ = change_->found();
        if (changed_) found = static_cast<std::int64_t>(changed_->frame);
        change_.reset();
    }
    current_ = currentAt(host_->frame() - 1);
    ++panelVersion_;
    if (found >= 0) {
        beginGoTo(static_cast<std::uint64_t>(found), false, 0);
    } else {
        // nothing moves: back to the frame shown as it began, unless the host stands there
        beginGoTo(static_cast<std::uint64_t>(std::max<std::int64_t>(findFrom_, 0)), false, 0);
    }
    finding_ = working_;  // a cancel of the way there is still the find's or the ask's
}

void WebSession::highlight(std::string_view text) {
    highlight_ = text;
    calls_->highlight(text);
}

void WebSession::work(std::uint64_t frames, std::size_t traceLimit) {
    for (; working_ && frames > 0 && traceBytes().size() < traceLimit; --frames) {
        if (find_ || change_) {
            search();
            continue;
        }
        const std::uint64_t next = host_->frame();
        // a link's frame past a replay's end: it opens on the last frame, traced from there
        if (opening_ && next >= played_ && replayEndsNext()) {
            workTo_ = next;
            traceFrom_ = std::min(traceFrom_, next);
        }
        const bool last = next == workTo_;
        if (next < played_) {
            runFrame(last);
            if (last) keepCalls_ = false;
        } else if (ended()) {
            break;  // a replay played to its end: its last frame kept its calls
        } else {
            keepCalls_ = keepCalls_ || last;
            frame(live_ && played_ > 0 ? host_->elapsed() + workStepMs_ - 1 : 0);
        }
        if (last) break;
    }
    if (working_ && !find_ && !change_ &&
        (host_->frame() > workTo_ || (host_->frame() >= played_ && ended())))
        working_ = opening_ = finding_ = cancelled_ = false;
}

bool WebSession::replayEndsNext() const {
    return !live_ && host_->elapsed() + host_->frameLength() >= timeline_.endMs;
}

std::uint64_t WebSession::workLeft() const {
    if (!working_) return 0;
    // a find: the frames it has left to hear, and at most as many as the frame it finds lies
    // from a fresh load, which it then goes to, so the count only falls
    if (find_) return find_->end() - host_->frame() + find_->end() + 1;
    if (change_) {
        // then to the frame found, from a fresh load, or back to the frame shown as it began
        const std::uint64_t end = change_->end();
        const auto back = static_cast<std::uint64_t>(std::max<std::int64_t>(findFrom_, 0));
        return end - host_->frame() + std::max(end, back >= end ? back + 1 - end : back + 1);
    }
    return workTo_ + 1 - host_->frame();
}

void WebSession::cancelWork() {
    if (!working_ || cancelled_) return;  // cancelled once, it goes on to where that put it
    cancelled_ = true;
    const std::uint64_t reached = host_->frame();  // run next, it is the last, and shown
    if (finding_) {
        // a find or an ask cancelled has found nothing, and stands where its walk has reached,
        // never back before where it began going forward, nor on past it going back: it may
        // have found its frame and be on its way there from a fresh load. An ask walks from a
        // fresh load towards its place among the calls, and stops where it has reached.
        found_ = -1;
        changed_.reset();
        finding_ = false;
        if (find_ || change_) {
            workTo_ = change_ ? reached : played_ - 1;
            find_.reset();
            change_.reset();
        }
        if (findDirection_ > 0)
            workTo_ = std::min(workTo_, std::max(reached, findBound_));
        else if (reached <= findBound_)
            workTo_ = std::min(workTo_, reached);
        return;
    }
    workTo_ = std::min(workTo_, reached);
    if (opening_) traceFrom_ = std::min(traceFrom_, workTo_);
}

std::string WebSession::scenario() const {
    if (!live_) return text_;
    Scenario s = timeline_;
    if (played_ == 0) {
        s.endMs = 0;
    } else {
        // the newest frame lasts until the next one starts: a millisecond so far
        s.frames.push_back({options_.frameMs, 1});
        s.endMs = lastStart_ + options_.frameMs;
    }
    // keys pressed after the newest frame have taken no effect yet
    std::erase_if(s.keys, [&](const KeyChange& k) { return k.ms >= s.endMs; });
    return "# played live in the page, " + std::to_string(played_) +
           " frames from a fresh load of the plug-in\n" + scenarioText(s);
}

void WebSession::record(const EventView& e) {
    if (e.kind != EventKind::native) return;
    const NativeCall& call = *e.call;
    if (call.native != nullptr && call.native->role == Role::draws) return;
    const std::int32_t now = currentPedAfter(current_, call);
    if (now != current_) currentChanges_.push_back({e.frame, now});
    current_ = now;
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
    out += ",\"before\":";
    const bool kept = shown() >= 0 && callsFrame_ == static_cast<std::uint64_t>(shown());
    out += kept ? before_ : "null";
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

/*
 * Turns a host's events into lines of text, one frame at a time. While a frame runs, record words
 * the calls and faults worth telling and holds them; once it has run, shown writes them, then
 * compares the world and the menu with the copies last told and writes the differences. Those
 * copies are replaced only after the comparison, so each line tells a change since the one before.
 * finish comes last, as it ends the digest.
 */
#include "record/story.h"

#include <algorithm>
#include <utility>

#include "base/quote.h"
#include "game/menu_screen.h"
#include "record/current_ped.h"

namespace emu {

namespace {

// A line of menuTexts without its mark: "SPAWN" of "> SPAWN".
std::string_view caption(std::string_view text) {
    // substr throws when it starts past the end, so a text too short for a mark and a caption
    // gives an empty one.
    return text.size() > 2 ? text.substr(2) : std::string_view();
}

// Whether `now` is `then` with another line active.
bool onlyMoved(const std::vector<std::string>& then, const std::vector<std::string>& now) {
    if (then.size() != now.size()) return false;
    bool active = false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        // caption drops the mark, so a line that becomes or stops being a title is caught here; a
        // change between '>' and ' ' passes as a move.
        if (caption(then[i]) != caption(now[i]) || (then[i][0] == '#') != (now[i][0] == '#'))
            return false;
        active = active || now[i][0] == '>';
    }
    // With no active line now, screenText would skip every line and tell an empty screen, so that
    // counts as a new screen.
    return active;
}

std::string padded(std::string text, std::size_t width, bool right) {
    // Text already as wide as the column stays whole.
    if (text.size() < width) text.insert(right ? 0 : text.size(), width - text.size(), ' ');
    return text;
}

}  // namespace

// ---- the trace's digest

void TraceDigest::write(const char* data, std::size_t size) {
    // Newlines are counted, not writes, so an event split over two writes counts once.
    events_ += static_cast<std::uint64_t>(std::count(data, data + size, '\n'));
    sha_.update(data, size);
}

std::string TraceDigest::line() {
    return "trace: " + std::to_string(events_) + " events, sha256 " + sha_.hex();
}

// ---- the story

Story::Story(const Host& host, ByteOutput& out)
    : host_(host), out_(out), world_(worldView(host.world(), 0)) {
    // what went wrong as the plug-in loaded, before anyone heard it
    for (const std::string& fault : host.faults())
        heard_.push_back({"fault", printable(fault)});
}

void Story::record(const EventView& event) {
    if (event.kind == EventKind::fault) {
        heard_.push_back({"fault", printable(event.what)});
        return;
    }
    if (event.kind != EventKind::native) return;
    const NativeCall& call = *event.call;
    // Followed before the filter below, so calls that are not told still count.
    current_ = currentPedAfter(current_, call);
    // a native the game doesn't know may have done anything
    const Role role = call.native != nullptr ? call.native->role : Role::acts;
    if (role == Role::draws || role == Role::asks) return;
    acted_ = acted_ || role == Role::acts;
    heard_.push_back({"call", callText(call)});
}

void Story::shown(std::uint64_t startMs) {
    // The host has already counted this frame; before the first one, the subtraction would wrap.
    const std::uint64_t frame = host_.frame() - 1;
    for (const Line& line : heard_)
        tell(startMs, frame, line.kind, line.text);
    heard_.clear();

    // Taking a view is skipped for frames in which nothing acted.
    if (acted_) {
        WorldView now = worldView(host_.world(), current_);
        for (const std::string& change : worldChanges(world_, now))
            tell(startMs, frame, "world", plain(change));
        world_ = std::move(now);
        acted_ = false;
    }

    std::vector<std::string> now = menuTexts(host_.screen());
    if (now == screen_) return;
    tell(startMs, frame, "screen", printable(screenText(now)));
    screen_ = std::move(now);
}

// The screen as one line: "# TITLE | > ACTIVE | LINE | ...", or its active line alone when that
// is all that changed.
std::string Story::screenText(const std::vector<std::string>& now) const {
    if (now.empty()) return host_.screen().draws.empty() ? "nothing drawn" : "no text";
    const bool moved = onlyMoved(screen_, now);
    std::string out;
    for (const std::string& line : now) {
        if (moved && line[0] != '>') continue;
        if (!out.empty()) out += " | ";
        // "  WEAPONS" becomes "WEAPONS", while '#' and '>' stay.
        out += line[0] == ' ' ? caption(line) : std::string_view(line);
    }
    return out;
}

void Story::tell(std::uint64_t ms, std::uint64_t frame, std::string_view kind,
                 std::string_view text) {
    std::string line = padded(std::to_string(ms), 8, true);
    line += " ms  frame ";
    line += padded(std::to_string(frame), 8, false);
    line += padded(std::string(kind), 8, false);
    line += text;
    line += '\n';
    out_.write(line.data(), line.size());
}

void Story::finish(TraceDigest& digest) {
    const std::string line = digest.line() + '\n';
    out_.write(line.data(), line.size());
}

}  // namespace emu

#include "play/world_panel.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace emu {

namespace {

constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

// "+N more", and what, for the N things left out. Appended a piece at a time: GCC 12 warns,
// wrongly, of an overlapping copy in "+" + std::to_string(n) once it is inlined.
std::string more(std::size_t n, const char* what = "") {
    std::string out = "+";
    out += std::to_string(n);
    out += " more";
    out += what;
    return out;
}

// The words of a line of the view, each as the terminal shows it: its no-break spaces as spaces.
std::vector<std::string> wordsOf(std::string_view line) {
    std::vector<std::string> out{""};
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == ' ') {
            if (!out.back().empty()) out.emplace_back();
            ++at;
        } else if (line.substr(at, noBreak.size()) == noBreak) {
            out.back() += ' ';
            at += noBreak.size();
        } else {
            out.back() += line[at++];
        }
    }
    if (out.back().empty()) out.pop_back();
    return out;
}

// A line of the view laid out in lines of at most `width`, the first after `indent` spaces and
// the rest after `indent` + `more` spaces. A word is never cut: one longer than a line stands
// alone.
std::vector<std::string> layOut(std::string_view text, std::size_t indent, std::size_t more,
                                std::size_t width) {
    std::vector<std::string> lines{std::string(indent, ' ')};
    std::size_t start = indent;  // where the words of the line now filled begin
    for (const std::string& word : wordsOf(text)) {
        std::string& line = lines.back();
        if (line.size() > start && line.size() + 1 + word.size() > width) {
            lines.push_back(std::string(indent + more, ' '));
            start = indent + more;
        }
        if (lines.back().size() > start) lines.back() += ' ';
        lines.back() += word;
    }
    return lines;
}

// A list laid out as layOut does, in at most `maxLines` lines; when its items don't all fit,
// the last line ends in "+N more" for the N left out.
std::vector<std::string> listed(const Listing& list, std::size_t indent, std::size_t width,
                                std::size_t maxLines) {
    for (std::size_t shown = list.items.size();; --shown) {
        std::string line = list.line(shown);
        if (shown < list.items.size()) line += ' ' + more(list.items.size() - shown);
        std::vector<std::string> lines = layOut(line, indent, 2, width);
        if (lines.size() <= maxLines || shown == 0) return lines;
    }
}

void append(std::vector<std::string>& out, std::vector<std::string> lines) {
    for (std::string& line : lines)
        out.push_back(std::move(line));
}

// One ped's lines, its last in at most `lastLines` of them.
std::vector<std::string> pedLines(const PedView& ped, std::size_t width, std::size_t lastLines) {
    // the marked ped's title starts at the mark; the others' line up with it
    const std::size_t indent = ped.marked ? 0 : WorldView::mark.size() + 1;
    std::vector<std::string> out = layOut(
        ped.marked ? std::string(WorldView::mark) + ' ' + ped.title : ped.title, indent, 4, width);
    for (const PedLine& line : ped.lines)
        append(out,
               listed(line.text, 4, width, &line == &ped.lines.back() ? lastLines : unlimited));
    return out;
}

}  // namespace

std::vector<std::string> worldPanel(const WorldView& view, int width, int height) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
    const std::size_t h = static_cast<std::size_t>(std::max(height, 0));
    std::vector<std::string> out;
    // what WEAPONS, APPEARANCE, MISC and DELETE act on, said first
    append(out, layOut(view.acting, 0, 2, w));
    append(out, listed(view.player, 0, w, unlimited));
    append(out, listed(view.members, 0, w, 2));

    // the peds, newest first, each whole while they fit, and a line for those that don't
    std::size_t left = view.peds.size();
    for (const PedView& ped : view.peds) {
        const std::size_t room = h > out.size() ? h - out.size() : 0;
        const std::size_t note = left > 1 ? 1 : 0;  // "+N more peds", should the next not fit
        std::vector<std::string> block = pedLines(ped, w, unlimited);
        if (1 + block.size() + note > room) {
            // the newest ped is shown all the same, with as much of its last line as fits
            const std::size_t fixed = pedLines(ped, w, 1).size() - 1;
            if (left < view.peds.size() || 1 + fixed + 1 + note > room) break;
            block = pedLines(ped, w, room - 1 - fixed - note);
        }
        out.emplace_back();
        append(out, std::move(block));
        --left;
    }
    if (left > 0) {
        if (out.size() >= h && !out.empty()) out.pop_back();
        out.push_back(more(left, left > 1 ? " peds" : " ped"));
    }
    if (out.size() > h) out.resize(h);
    return out;
}

}  // namespace emu

#include "record/trace_comparison.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/quote.h"

namespace emu {

namespace {

// What is read ahead of the first trace at once.
constexpr std::size_t readAhead = 1 << 18;

// A line of the report shows this much at most, and the bytes on either side of a difference
// in a line cut short: a trace line takes under 200 bytes, and one of megabytes would bury the
// report.
constexpr std::size_t shownBytes = 256;
constexpr std::size_t aroundBytes = 48;

// The last `count` whole lines of `text`, which ends with a newline or a line's start; its first
// line is whole only when `whole` says so.
std::vector<std::string_view> lastLines(std::string_view text, std::size_t count, bool whole) {
    std::vector<std::string_view> out;
    std::size_t end = text.rfind('\n');
    while (end != std::string_view::npos && out.size() < count) {
        const std::size_t start = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        if (start == std::string_view::npos && !whole) break;
        const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
        out.insert(out.begin(), text.substr(from, end - from));
        if (start == std::string_view::npos) break;
        end = start;
    }
    return out;
}

// The frame of a trace line, as it says: the number after "frame":, or "" when it has none.
std::string_view frameOf(std::string_view line) {
    constexpr std::string_view key = "\"frame\":";
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos) return "";
    const std::size_t from = at + key.size();
    std::size_t end = from;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9')
        ++end;
    return line.substr(from, end - from);
}

// A UTF-8 character is a lead byte and up to three continuation bytes, 10xxxxxx.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
constexpr std::size_t longestCharacter = 4;

// The first `size` bytes of `text`, or fewer, so as not to end inside a UTF-8 character, whatever
// follows them: a character whose lead byte lies in them but not all its continuation bytes is
// left out.
std::string_view startOf(std::string_view text, std::size_t size) {
    size = std::min(size, text.size());
    std::size_t lead = size;
    while (lead > 0 && size - lead < longestCharacter - 1 && continuation(text[lead - 1]))
        --lead;
    if (lead == 0) return text.substr(0, size);
    --lead;
    const auto byte = static_cast<unsigned char>(text[lead]);
    const std::size_t length = byte >= 0xF8   ? 1  // never a lead byte
                               : byte >= 0xF0 ? 4
                               : byte >= 0xE0 ? 3
                               : byte >= 0xC0 ? 2
                                              : 1;
    return text.substr(0, lead + length > size ? lead : size);
}

// How many bytes at the start of `text`, cut from a line, belong to a character begun before it.
std::size_t partOfACharacter(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && n < longestCharacter - 1 && continuation(text[n]))
        ++n;
    return n;
}

// "[...N bytes...]", where N bytes of a line are left out.
std::string leftOut(std::uint64_t bytes) {
    return "[..." + std::to_string(bytes) + " bytes...]";
}

// A line of `length` bytes that starts with `head`, as the report shows it: whole, or its start
// and what is left out.
std::string shownLine(std::string_view head, std::uint64_t length) {
    if (length <= shownBytes) return std::string(head);
    const std::string_view start = startOf(head, shownBytes);
    return std::string(start) + leftOut(length - start.size());
}

}  // namespace

// ---- the lines after the difference

TraceComparison::Tail::Tail(std::size_t count, Line parting, std::uint64_t column)
    : count_(count), column_(column), lines_{std::move(parting)} {}

void TraceComparison::Tail::add(const char* data, std::size_t size) {
    while (size > 0 && !complete()) {
        if (lines_.back().ended) lines_.emplace_back();
        Line& line = lines_.back();
        const char* newline = static_cast<const char*>(std::memchr(data, '\n', size));
        const std::size_t n = newline != nullptr ? static_cast<std::size_t>(newline - data) : size;
        if (line.head.size() < shownBytes)
            line.head.append(data, std::min(n, shownBytes - line.head.size()));
        // the first line's bytes after the difference
        if (lines_.size() == 1 && line.length < column_ + aroundBytes)
            line.around.append(data,
                               std::min<std::uint64_t>(n, column_ + aroundBytes - line.length));
        line.length += n;
        line.ended = newline != nullptr;
        const std::size_t used = n + (line.ended ? 1 : 0);
        data += used;
        size -= used;
    }
}

std::vector<std::string> TraceComparison::Tail::shown() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.length == 0 && !line.ended) break;  // ends there
        if (line.length <= shownBytes || i > 0 || column_ + aroundBytes <= shownBytes) {
            out.push_back(shownLine(line.head, line.length));
        } else {
            // its start, and the bytes about the difference, which lies past it; each piece cut
            // where a character starts
            const std::string_view start = startOf(line.head, shownBytes / 2);
            std::string_view around = line.around;
            const std::size_t partial = partOfACharacter(around);
            around.remove_prefix(partial);
            const std::uint64_t aroundFrom = line.aroundFrom + partial;
            if (aroundFrom + around.size() < line.length) around = startOf(around, around.size());
            std::string text(start);
            text += leftOut(aroundFrom - start.size());
            text += around;
            const std::uint64_t shownTo = aroundFrom + around.size();
            if (shownTo < line.length) text += leftOut(line.length - shownTo);
            out.push_back(std::move(text));
        }
    }
    return out;
}

// ---- the comparison

TraceComparison::TraceComparison(ByteSource& first, std::size_t context)
    : first_(first),
      context_(context),
      buffer_(std::make_unique<char[]>(readAhead)),
      // far more than the lines shown of any trace, whose events take a few hundred bytes
      window_((1 << 16) + std::min<std::size_t>(context, 1 << 16) * 1024) {}

TraceComparison::~TraceComparison() = default;

bool TraceComparison::refill() {
    if (at_ < end_) return true;
    if (firstDone_) return false;
    at_ = 0;
    end_ = first_.read(buffer_.get(), readAhead);
    firstDone_ = end_ == 0;
    return !firstDone_;
}

void TraceComparison::write(const char* data, std::size_t size) {
    if (parted_) {
        // only the lines after the difference are wanted, and only a few
        secondTail_.add(data, size);
        return;
    }
    while (size > 0) {
        if (!refill()) return part(data, size);
        const std::size_t n = std::min(size, end_ - at_);
        const char* expected = buffer_.get() + at_;
        if (std::memcmp(data, expected, n) != 0) {
            const std::size_t same =
                static_cast<std::size_t>(std::mismatch(data, data + n, expected).first - data);
            keep(data, same);
            at_ += same;
            return part(data + same, size - same);
        }
        keep(data, n);
        at_ += n;
        data += n;
        size -= n;
    }
}

void TraceComparison::keep(const char* data, std::size_t size) {
    const char* const end = data + size;
    const char* lineStart = nullptr;  // of the last line begun in the data
    for (const char* p = data; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (p == nullptr) break;
        ++lines_;
        lineStart = p + 1;
    }
    // the start of the line they share so far: in this data, or begun before it
    if (lineStart != nullptr) {
        column_ = static_cast<std::uint64_t>(end - lineStart);
        lineHead_.assign(lineStart, std::min<std::size_t>(column_, shownBytes));
    } else {
        column_ += size;
        if (lineHead_.size() < shownBytes)
            lineHead_.append(data, std::min(size, shownBytes - lineHead_.size()));
    }

    if (size >= window_) {
        shared_.assign(data + size - window_, window_);
        trimmed_ = true;
        return;
    }
    shared_.append(data, size);
    if (shared_.size() > 2 * window_) {
        shared_.erase(0, shared_.size() - window_);
        trimmed_ = true;
    }
}

// From here the two differ, or one of them has ended. Both tails start at the start of the line
// they part in, which is as much of it as is kept, and the bytes before the difference.
void TraceComparison::part(const char* data, std::size_t size) {
    parted_ = true;
    const std::size_t before =
        static_cast<std::size_t>(std::min<std::uint64_t>(column_, aroundBytes));
    Line parting{.head = lineHead_,
                 .length = column_,
                 .around = shared_.substr(shared_.size() - before),
                 .aroundFrom = column_ - before,
                 .ended = false};
    secondTail_ = Tail(context_ + 1, parting, column_);
    secondTail_.add(data, size);
    firstTail_ = Tail(context_ + 1, std::move(parting), column_);
    takeFirstTail();
}

void TraceComparison::takeFirstTail() {
    while (!firstTail_.complete() && refill()) {
        firstTail_.add(buffer_.get() + at_, end_ - at_);
        at_ = end_;
    }
}

bool TraceComparison::settled() const {
    return parted_ && secondTail_.complete();
}

bool TraceComparison::finish() {
    if (!parted_ && refill()) part(nullptr, 0);  // the first goes on where the second ended
    return !parted_;
}

std::string TraceComparison::report(std::string_view first, std::string_view second) const {
    if (!parted_) return "";
    const std::vector<std::string> a = firstTail_.shown(), b = secondTail_.shown();
    const std::uint64_t line = lines_ + 1;

    std::string_view frame = frameOf(firstTail_.lines().front().head);
    if (frame.empty()) frame = frameOf(secondTail_.lines().front().head);
    std::string out = "the traces part at ";
    // in a line cut short, the byte where they part
    if (firstTail_.lines().front().length > shownBytes ||
        secondTail_.lines().front().length > shownBytes)
        out += "byte " + std::to_string(column_ + 1) + " of ";
    out += "line " + std::to_string(line);
    if (!frame.empty()) out.append(", in frame ").append(frame);
    out += "; the " + std::to_string(lines_) +
           (lines_ == 1 ? " event before it is the same\n" : " events before it are the same\n");

    // each line shown under its number, the numbers aligned
    const std::size_t width = std::to_string(line + context_).size();
    auto show = [&](std::uint64_t number, std::string_view text) {
        const std::string digits = std::to_string(number);
        out.append(4 + width - digits.size(), ' ').append(digits).append("  ");
        out.append(escapedAsJson(text)).append("\n");
    };
    const std::vector<std::string_view> before = lastLines(shared_, context_, !trimmed_);
    if (!before.empty()) out += "before it, in both:\n";
    for (std::size_t i = 0; i < before.size(); ++i)
        show(line - before.size() + i, shownLine(before[i], before[i].size()));
    auto side = [&](std::string_view name, const std::vector<std::string>& lines) {
        out.append(name).append(lines.empty() ? " ends there\n" : " has:\n");
        for (std::size_t i = 0; i < lines.size(); ++i)
            show(line + i, lines[i]);
    };
    side(first, a);
    side(second, b);
    return out;
}

}  // namespace emu

#include "record/trace_comparison.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace emu {

namespace {

// What is read ahead of the first trace at once.
constexpr std::size_t readAhead = 1 << 18;

std::size_t linesIn(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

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

// The first `count` lines of `text`, the last of them perhaps cut short by its end.
std::vector<std::string_view> firstLines(std::string_view text, std::size_t count) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    while (from < text.size() && out.size() < count) {
        const std::size_t end = text.find('\n', from);
        out.push_back(text.substr(from, end == std::string_view::npos ? end : end - from));
        if (end == std::string_view::npos) break;
        from = end + 1;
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

}  // namespace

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
        if (linesIn(secondTail_) <= context_) secondTail_.append(data, size);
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
    for (const char* p = data; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (p == nullptr) break;
        ++lines_;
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
// they part in.
void TraceComparison::part(const char* data, std::size_t size) {
    parted_ = true;
    const std::size_t lineStart = shared_.rfind('\n');
    const std::string begun = shared_.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
    secondTail_ = begun;
    secondTail_.append(data, size);
    firstTail_ = begun;
    takeFirstTail();
}

void TraceComparison::takeFirstTail() {
    while (linesIn(firstTail_) <= context_ && refill()) {
        firstTail_.append(buffer_.get() + at_, end_ - at_);
        at_ = end_;
    }
}

bool TraceComparison::settled() const {
    return parted_ && linesIn(secondTail_) > context_;
}

bool TraceComparison::finish() {
    if (!parted_ && refill()) part(nullptr, 0);  // the first goes on where the second ended
    return !parted_;
}

std::string TraceComparison::report(std::string_view first, std::string_view second) const {
    if (!parted_) return "";
    const std::vector<std::string_view> a = firstLines(firstTail_, context_ + 1);
    const std::vector<std::string_view> b = firstLines(secondTail_, context_ + 1);
    const std::uint64_t line = lines_ + 1;

    std::string_view frame = a.empty() ? "" : frameOf(a[0]);
    if (frame.empty() && !b.empty()) frame = frameOf(b[0]);
    std::string out = "the traces part at line " + std::to_string(line);
    if (!frame.empty()) out.append(", in frame ").append(frame);
    out += "; the " + std::to_string(lines_) + (lines_ == 1 ? " event" : " events") +
           " before it are the same\n";

    // each line shown under its number, the numbers aligned
    const std::size_t width = std::to_string(line + context_).size();
    auto show = [&](std::uint64_t number, std::string_view text) {
        const std::string digits = std::to_string(number);
        out.append(4 + width - digits.size(), ' ').append(digits).append("  ");
        out.append(text).append("\n");
    };
    const std::vector<std::string_view> before = lastLines(shared_, context_, !trimmed_);
    if (!before.empty()) out += "before it, in both:\n";
    for (std::size_t i = 0; i < before.size(); ++i)
        show(line - before.size() + i, before[i]);
    auto side = [&](std::string_view name, const std::vector<std::string_view>& lines) {
        out.append(name).append(lines.empty() ? " ends there\n" : " has:\n");
        for (std::size_t i = 0; i < lines.size(); ++i)
            show(line + i, lines[i]);
    };
    side(first, a);
    side(second, b);
    return out;
}

}  // namespace emu

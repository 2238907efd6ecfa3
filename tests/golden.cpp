/*
 * Compares a run's trace, pushed in pieces, with a golden one pulled block by block from a byte
 * source, either a text in memory or an xz file decoded as it is read. While both agree, only a
 * line count and a window of recent shared bytes are kept, so long traces need little memory. At
 * the first differing byte the comparison parts for good and gathers a tail of lines from each
 * side. After the last write, finish() must run before report(), since only it notices a golden
 * that goes on longer than the run.
 */
#include "golden.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace golden {

namespace {

// What the comparison keeps of the shared bytes: far more than a few lines of any trace.
constexpr std::size_t sharedWindow = 1 << 16;

// The last `count` whole lines of `text`, which ends with a newline or a line's start.
std::vector<std::string> lastLines(const std::string& text, std::size_t count) {
    // Steps back from newline to newline, so an unfinished last line is left out: "a\nb\nc" with a
    // count of 2 gives "a" and "b".
    std::vector<std::string> out;
    std::size_t end = text.rfind('\n');
    while (end != std::string::npos && out.size() < count) {
        // At position 0, end - 1 would wrap round to npos, and the search would start again from
        // the text's last newline.
        const std::size_t start = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        out.insert(out.begin(), text.substr(from, end - from));
        if (start == std::string::npos) break;
        end = start;
    }
    return out;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        // A last line without a newline is kept, while a closing newline adds no empty line:
        // "a\n\nb" gives "a", "" and "b", and "a\n" just "a".
        out.push_back(text.substr(from, end == std::string::npos ? end : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return out;
}

// The frame of a trace line, as it says: the number after "frame":, or "" when it has none.
std::string frameOf(const std::string& line) {
    constexpr std::string_view key = "\"frame\":";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size();
    std::size_t end = from;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9')
        ++end;
    return line.substr(from, end - from);
}

}  // namespace

// ---- sources

std::size_t TextSource::read(char* data, std::size_t size) {
    // At the end of the text this comes to 0, which refill() takes as the end of the golden.
    const std::size_t n = std::min(size, text_.size() - at_);
    std::memcpy(data, text_.data() + at_, n);
    at_ += n;
    return n;
}

XzFile::XzFile(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "rb")), in_(1 << 16) {
    if (file_ == nullptr) throw std::runtime_error(path + ": cannot be opened");
    // UINT64_MAX sets no memory limit. With LZMA_CONCATENATED, xz streams placed one after another
    // decode as one, and the decoder reports the end only once it is given LZMA_FINISH.
    if (lzma_stream_decoder(&stream_, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK) {
        // A constructor that throws gets no destructor call, so the file is closed by hand here.
        std::fclose(file_);
        throw std::runtime_error(path + ": the xz decoder cannot start");
    }
}

XzFile::~XzFile() {
    lzma_end(&stream_);
    std::fclose(file_);
}

std::size_t XzFile::read(char* data, std::size_t size) {
    stream_.next_out = reinterpret_cast<std::uint8_t*>(data);
    stream_.avail_out = size;
    // Loops until the caller's range is full or the data ends, so a short count, or 0, means the
    // end and not a pause.
    while (!finished_ && stream_.avail_out > 0) {
        if (stream_.avail_in == 0 && std::feof(file_) == 0) {
            stream_.next_in = in_.data();
            stream_.avail_in = std::fread(in_.data(), 1, in_.size(), file_);
            if (std::ferror(file_) != 0) throw std::runtime_error(path_ + ": cannot be read");
        }
        // A file cut short can make no more progress under LZMA_FINISH, so liblzma answers with an
        // error and the read throws instead of passing for a shorter trace.
        const lzma_action action = std::feof(file_) != 0 ? LZMA_FINISH : LZMA_RUN;
        const lzma_ret ret = lzma_code(&stream_, action);
        if (ret == LZMA_STREAM_END) {
            finished_ = true;
        } else if (ret != LZMA_OK) {
            throw std::runtime_error(path_ + ": not a whole xz file (liblzma error " +
                                     std::to_string(ret) + ")");
        }
    }
    return size - stream_.avail_out;
}

// ---- the comparison

Comparison::Comparison(ByteSource& golden, std::size_t context)
    : golden_(golden), context_(context), buffer_(1 << 16) {}

// True means at least one unread golden byte lies between at_ and end_. The end is remembered, so
// the source isn't read again after it has returned 0.
bool Comparison::refill() {
    if (at_ < end_) return true;
    if (goldenDone_) return false;
    at_ = 0;
    end_ = golden_.read(buffer_.data(), buffer_.size());
    goldenDone_ = end_ == 0;
    return !goldenDone_;
}

void Comparison::write(const char* data, std::size_t size) {
    if (parted_) {
        // only the lines after the difference are wanted, and only a few
        if (linesIn(runTail_) <= context_) runTail_.append(data, size);
        return;
    }
    while (size > 0) {
        if (!refill()) return part(data, size);
        // Pieces and golden blocks need not line up, so each round compares only what both have:
        // 100 bytes against 30 left take 30, then 70 from the next block.
        const std::size_t n = std::min(size, end_ - at_);
        const char* expected = buffer_.data() + at_;
        if (std::memcmp(data, expected, n) != 0) {
            const std::size_t same =
                static_cast<std::size_t>(std::mismatch(data, data + n, expected).first - data);
            keep(data, same);
            // Steps over the shared bytes, so that the golden's tail begins at the differing byte,
            // as the run's does.
            at_ += same;
            return part(data + same, size - same);
        }
        keep(data, n);
        at_ += n;
        data += n;
        size -= n;
    }
}

void Comparison::keep(const char* data, std::size_t size) {
    const char* const end = data + size;
    for (const char* p = data; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (p == nullptr) break;
        ++lines_;
    }
    // A piece this large fills the window alone, so the older bytes can go.
    if (size >= sharedWindow) {
        shared_.assign(data + size - sharedWindow, sharedWindow);
        return;
    }
    shared_.append(data, size);
    // Trimming only past twice the window, from over 131072 bytes back to 65536, spares moving the
    // bytes on each small write.
    if (shared_.size() > 2 * sharedWindow) shared_.erase(0, shared_.size() - sharedWindow);
}

// From here the run's bytes and the golden's differ, or one of them has ended. Both tails start
// at the start of the line they part in.
void Comparison::part(const char* run, std::size_t size) {
    parted_ = true;
    const std::size_t lineStart = shared_.rfind('\n');
    // With "a\nfo" shared, then "x" from the run and "o" from the golden, both tails begin with
    // "fo" and show "fox" against "foo".
    const std::string begun = shared_.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
    runTail_ = begun;
    runTail_.append(run, size);
    goldenTail_ = begun;
    takeGoldenTail();
}

void Comparison::takeGoldenTail() {
    // One newline more than context_ is wanted, for the differing line itself and the context_
    // lines after it. The count is tested first, so no block is read needlessly.
    while (linesIn(goldenTail_) <= context_ && refill()) {
        goldenTail_.append(buffer_.data() + at_, end_ - at_);
        at_ = end_;
    }
}

std::size_t Comparison::linesIn(const std::string& tail) const {
    return static_cast<std::size_t>(std::count(tail.begin(), tail.end(), '\n'));
}

bool Comparison::settled() const {
    // The golden's tail was already taken in part(), so only the run's can still be short; once
    // this is true, further writes add nothing.
    return parted_ && linesIn(runTail_) > context_;
}

bool Comparison::finish() {
    if (!parted_ && refill()) part(nullptr, 0);  // the golden goes on where the run ended
    return !parted_;
}

std::string Comparison::report() const {
    if (!parted_) return "";
    std::vector<std::string> golden = splitLines(goldenTail_);
    std::vector<std::string> run = splitLines(runTail_);
    // The tails grow by whole blocks and can overshoot. The min matters because a bare resize
    // would pad a short side with empty lines.
    golden.resize(std::min(golden.size(), context_ + 1));
    run.resize(std::min(run.size(), context_ + 1));

    std::string frame = golden.empty() ? "" : frameOf(golden[0]);
    if (frame.empty() && !run.empty()) frame = frameOf(run[0]);
    std::string out = "the trace parts from its golden at line " + std::to_string(lines_ + 1);
    if (!frame.empty()) out += ", in frame " + frame;
    out += "\n";

    const std::vector<std::string> before = lastLines(shared_, context_);
    if (!before.empty()) out += "before it, in both:\n";
    for (const std::string& line : before)
        out += "    " + line + "\n";
    auto side = [&](const char* name, const std::vector<std::string>& lines) {
        // A side has no lines only when it ended right at a line's start; one that ended inside a
        // line still shows the shared beginning of it.
        out += std::string("the ") + name + (lines.empty() ? " ends there\n" : " has:\n");
        for (const std::string& line : lines)
            out += "    " + line + "\n";
    };
    side("golden", golden);
    side("run", run);
    return out;
}

}  // namespace golden

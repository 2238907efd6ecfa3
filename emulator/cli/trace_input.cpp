/*
 * Gives a trace's plain bytes through a chain of sources: the file as stored, the same bytes with
 * the magic number put back in front, a decoder when that number calls for one, and the decoded
 * bytes with their own first few put back. The constructor builds the chain from the bottom up, as
 * each link reads from the one below. Errors rise through it as exceptions and leave as UsageError
 * naming the input.
 */
#include "cli/trace_input.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cli/command_line.h"
#include "cli/device_names.h"
#include "cli/inputs.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace emu {

namespace {

// What every line of a trace starts with.
constexpr std::string_view eventStart = "{\"ev\":\"";

// The most bytes a magic number takes.
constexpr std::size_t magicBytes = 6;

}  // namespace

// The file's own bytes, as they are stored. Throws std::runtime_error when they can't be read.
class TraceInput::File final : public ByteSource {
  public:
    explicit File(const std::string& path) {
        if (path == "-") {
#ifdef _WIN32
            ::_setmode(::_fileno(stdin), _O_BINARY);
#endif
            file_ = stdin;
        } else {
            file_ = std::fopen(path.c_str(), "rb");
            // Only a file opened here is closed by the destructor; standard input is left open.
            owned_ = file_ != nullptr;
            if (file_ == nullptr) failed();
        }
        // reads are large: they go straight into the reader's buffer
        std::setvbuf(file_, nullptr, _IONBF, 0);
    }
    ~File() {
        if (owned_) std::fclose(file_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    std::size_t read(char* data, std::size_t size) override {
        // Cleared first, so that a failure is not explained by an errno left from some earlier
        // call.
        errno = 0;
        const std::size_t n = std::fread(data, 1, size, file_);
        // A short count alone is just the end of the file.
        if (n < size && std::ferror(file_) != 0) failed();
        return n;
    }

  private:
    [[noreturn]] static void failed() {
        throw std::runtime_error("cannot be read: " + reasonOf(errno));
    }

    std::FILE* file_ = nullptr;
    bool owned_ = false;
};

// The bytes of `magic` first, then those of `rest`.
class TraceInput::Prefixed final : public ByteSource {
  public:
    Prefixed(std::string magic, ByteSource& rest) : magic_(std::move(magic)), rest_(rest) {}
    std::size_t read(char* data, std::size_t size) override {
        if (at_ == magic_.size()) return rest_.read(data, size);
        // A read stops where the prefix ends instead of going on into the rest, so a short count
        // does not mean the end here.
        const std::size_t n = std::min(size, magic_.size() - at_);
        std::memcpy(data, magic_.data() + at_, n);
        at_ += n;
        return n;
    }

  private:
    std::string magic_;
    std::size_t at_ = 0;
    ByteSource& rest_;
};

namespace {

// Up to `count` bytes of `source`, fewer only at its end.
std::string readSome(ByteSource& source, std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    // For a plain trace the 7 bytes of eventStart take two reads: 6 from the magic number, then 1
    // from the file.
    while (got < count) {
        const std::size_t n = source.read(bytes.data() + got, count - got);
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

TraceInput::TraceInput(std::string path) : path_(std::move(path)) {
    if (const std::string why = deviceRefusal(path_); !why.empty()) fail(why);
    std::string head;
    try {
        file_ = std::make_unique<File>(path_);
        std::string magic = readSome(*file_, magicBytes);
        compression_ = compressionOfData(magic);
        if (!compressionBuilt(compression_))
            fail(std::string("a ") +
                 std::string(compressionNames[static_cast<int>(compression_)].name) +
                 " file, which this host can't read; the Linux host can");
        // The bytes are replayed rather than sought back to, since standard input may be a pipe.
        stored_ = std::make_unique<Prefixed>(std::move(magic), *file_);
        decoder_ = makeDecoder(compression_, *stored_);
        ByteSource& bytes = decoder_ ? static_cast<ByteSource&>(*decoder_) : *stored_;
        head = readSome(bytes, eventStart.size());
        trace_ = std::make_unique<Prefixed>(head, bytes);
    } catch (const UsageError&) {
        // fail() has already put the input's name in front.
        throw;
    } catch (const std::exception& e) {
        fail(e.what());
    }
    // An empty trace passes; one shorter than eventStart does not.
    if (!head.empty() && !std::string_view(head).starts_with(eventStart))
        fail("not a trace: each line of one is an event, {\"ev\":...}");
}

// Defined where File and Prefixed are complete, as their unique_ptrs need. Members are destroyed
// in reverse order, so each source goes before the one it reads from.
TraceInput::~TraceInput() = default;

std::size_t TraceInput::read(char* data, std::size_t size) {
    try {
        return trace_->read(data, size);
    } catch (const std::exception& e) {
        fail(e.what());
    }
}

void TraceInput::verifyToEnd() {
    if (decoder_ == nullptr) return;
    constexpr std::size_t pieceSize = 1 << 18;
    const std::unique_ptr<char[]> piece = std::make_unique<char[]>(pieceSize);
    // The bytes are dropped: decoding them is what runs the checks.
    while (read(piece.get(), pieceSize) != 0) {
    }
}

void TraceInput::fail(const std::string& why) const {
    throw UsageError(inputName(path_) + ": " + why);
}

}  // namespace emu

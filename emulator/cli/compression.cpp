// The three compressions through their own libraries: zstd (libzstd), xz (liblzma) and gzip
// (zlib). A build that lacks a library leaves its compression out: the Windows host, cross-built
// with MinGW-w64, has zlib alone.
#include "cli/compression.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#if RETINUE_ZSTD
#include <zstd.h>
#endif
#if RETINUE_LZMA
#include <lzma.h>
#endif
#if RETINUE_ZLIB
#include <zlib.h>
#endif

namespace emu {

namespace {

// What an encoder gathers before it writes, and a decoder reads of its input at once.
constexpr std::size_t pieceSize = 1 << 17;

constexpr std::string_view magicNumbers[] = {
    "",                  // none
    "\x28\xB5\x2F\xFD",  // zstd
    std::string_view("\xFD"
                     "7zXZ\0",
                     6),  // xz
    "\x1F\x8B",           // gzip
};
static_assert(std::size(magicNumbers) == std::size(compressionNames));

// Whether `bytes` begin a stream of `c`: its magic number, or for zstd a skippable frame's,
// 0x184D2A50 to 0x184D2A5F, which libzstd passes over.
bool startsStream(Compression c, std::string_view bytes) {
    if (bytes.starts_with(magicNumbers[static_cast<std::size_t>(c)])) return true;
    return c == Compression::zstd && bytes.size() >= 4 &&
           (static_cast<unsigned char>(bytes[0]) & 0xF0) == 0x50 &&
           bytes.substr(1, 3) == "\x2A\x4D\x18";
}

}  // namespace

Compression compressionOfName(std::string_view path) {
    // a suffix's letter, and the name's in either case
    const auto sameLetter = [](char lower, char given) {
        return lower == (given >= 'A' && given <= 'Z' ? static_cast<char>(given + 32) : given);
    };
    for (std::size_t c = 1; c < std::size(compressionNames); ++c) {
        const std::string_view suffix = compressionNames[c].suffix;
        if (path.size() >= suffix.size() &&
            std::equal(suffix.begin(), suffix.end(), path.end() - suffix.size(), sameLetter))
            return static_cast<Compression>(c);
    }
    return Compression::none;
}

Compression compressionOfData(std::string_view start) {
    for (std::size_t c = 1; c < std::size(magicNumbers); ++c)
        if (startsStream(static_cast<Compression>(c), start)) return static_cast<Compression>(c);
    return Compression::none;
}

// ---- encoders

Encoder::Encoder(ByteOutput& out)
    : buffer_(std::make_unique<std::uint8_t[]>(pieceSize)), capacity_(pieceSize), out_(out) {}

void Encoder::write(const char* data, std::size_t size) {
    while (!failed() && size > 0)
        step(data, size, false);
}

bool Encoder::finish() {
    const char* none = nullptr;
    std::size_t nothing = 0;
    while (!failed() && !step(none, nothing, true)) {
    }
    drain();
    return !failed();
}

void Encoder::took(const char*& data, std::size_t& size, std::size_t read, std::size_t written) {
    data += read;
    size -= read;
    used_ += written;
    if (used_ == capacity_) drain();
}

void Encoder::drain() {
    if (used_ > 0) out_.write(reinterpret_cast<const char*>(buffer_.get()), used_);
    used_ = 0;
}

bool Encoder::fail(std::string why) {
    if (reason_.empty()) reason_ = std::move(why);
    return false;
}

namespace {

#if RETINUE_ZSTD
// Level 1, with its window of 512 KB: a frame of the menus repeats the frame before it, a few
// tens of KB back, which the window holds many times over. Long-distance matching, made for
// repeats further back, made the trace an eighth smaller and its compression six times slower;
// zstd's own worker thread made it slower on a busy machine, and the file a sixth larger. The
// run hands its trace to a thread of its own instead (threaded_output.h), which calls this one
// stream as the run's thread would.
class ZstdEncoder final : public Encoder {
  public:
    explicit ZstdEncoder(ByteOutput& out) : Encoder(out), context_(ZSTD_createCCtx()) {
        if (context_ == nullptr) {
            fail("zstd: out of memory");
            return;
        }
        ZSTD_CCtx_setParameter(context_, ZSTD_c_compressionLevel, 1);
        // the content's checksum at each frame's end, which zstd -d and the reader below verify
        ZSTD_CCtx_setParameter(context_, ZSTD_c_checksumFlag, 1);
    }
    ~ZstdEncoder() override { ZSTD_freeCCtx(context_); }

  private:
    bool step(const char*& data, std::size_t& size, bool end) override {
        ZSTD_inBuffer in{data, size, 0};
        ZSTD_outBuffer out{buffer_.get() + used_, capacity_ - used_, 0};
        const std::size_t left =
            ZSTD_compressStream2(context_, &out, &in, end ? ZSTD_e_end : ZSTD_e_continue);
        took(data, size, in.pos, out.pos);
        if (ZSTD_isError(left)) return fail(std::string("zstd: ") + ZSTD_getErrorName(left));
        return left == 0;  // all flushed: at the end, the stream's end is written
    }

    ZSTD_CCtx* context_;
};
#endif

#if RETINUE_LZMA
// Preset 0, the fastest, with its 256 KB dictionary; the check is CRC64, as xz's own.
class XzEncoder final : public Encoder {
  public:
    explicit XzEncoder(ByteOutput& out) : Encoder(out) {
        if (lzma_easy_encoder(&stream_, 0, LZMA_CHECK_CRC64) != LZMA_OK) fail("xz: out of memory");
    }
    ~XzEncoder() override { lzma_end(&stream_); }

  private:
    bool step(const char*& data, std::size_t& size, bool end) override {
        stream_.next_in = reinterpret_cast<const std::uint8_t*>(data);
        stream_.avail_in = size;
        stream_.next_out = buffer_.get() + used_;
        stream_.avail_out = capacity_ - used_;
        const lzma_ret ret = lzma_code(&stream_, end ? LZMA_FINISH : LZMA_RUN);
        took(data, size, size - stream_.avail_in, capacity_ - used_ - stream_.avail_out);
        if (ret != LZMA_OK && ret != LZMA_STREAM_END)
            return fail("xz: liblzma error " + std::to_string(ret));
        return ret == LZMA_STREAM_END;
    }

    lzma_stream stream_ = LZMA_STREAM_INIT;
};
#endif

#if RETINUE_ZLIB
// Level 1, the fastest; its 32 KB window still holds the frame before.
class GzipEncoder final : public Encoder {
  public:
    explicit GzipEncoder(ByteOutput& out) : Encoder(out) {
        // 15 + 16: the largest window, in a gzip wrapper
        if (deflateInit2(&stream_, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            fail("gzip: out of memory");
        else
            started_ = true;
    }
    ~GzipEncoder() override {
        if (started_) deflateEnd(&stream_);
    }

  private:
    bool step(const char*& data, std::size_t& size, bool end) override {
        const std::size_t n = std::min<std::size_t>(size, 1u << 30);  // zlib counts in 32 bits
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream_.avail_in = static_cast<uInt>(n);
        stream_.next_out = buffer_.get() + used_;
        stream_.avail_out = static_cast<uInt>(capacity_ - used_);
        const int ret = deflate(&stream_, end ? Z_FINISH : Z_NO_FLUSH);
        took(data, size, n - stream_.avail_in, capacity_ - used_ - stream_.avail_out);
        if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR)
            return fail("gzip: zlib error " + std::to_string(ret));
        return ret == Z_STREAM_END;
    }

    z_stream stream_{};
    bool started_ = false;
};
#endif

}  // namespace

// ---- decoders

namespace {

// What a format's own tool takes after the end of a stream, beside another stream.
enum class Padding : std::uint8_t {
    none,   // nothing: zstd -d refuses any other byte
    words,  // zero bytes in fours, between streams and after the last: xz's stream padding
    atEnd,  // zero bytes, any number of them, to the end of the file: gzip -d takes them
};
constexpr Padding paddings[] = {Padding::none, Padding::none, Padding::words, Padding::atEnd};
static_assert(std::size(paddings) == std::size(compressionNames));

}  // namespace

Decoder::Decoder(ByteSource& in, Compression compression)
    : in_(in), compression_(compression), buffer_(std::make_unique<char[]>(pieceSize)) {}

std::string_view Decoder::input(std::size_t least) {
    if (end_ - at_ < least && !ended_) {
        std::memmove(buffer_.get(), buffer_.get() + at_, end_ - at_);
        end_ -= at_;
        at_ = 0;
        while (end_ < least && !ended_) {
            const std::size_t read = in_.read(buffer_.get() + end_, pieceSize - end_);
            ended_ = read == 0;
            end_ += read;
        }
    }
    return {buffer_.get() + at_, end_ - at_};
}

void Decoder::take(std::size_t count) {
    at_ += count;
    taken_ += count;
}

bool Decoder::anotherStream() {
    const std::uint64_t end = taken_;
    const Padding padding = paddings[static_cast<std::size_t>(compression_)];
    const std::size_t magic = magicNumbers[static_cast<std::size_t>(compression_)].size();
    std::uint64_t zeros = 0;
    std::string_view next = input(magic);
    while (padding != Padding::none && !next.empty() && next.front() == '\0') {
        const std::size_t run = std::min(next.find_first_not_of('\0'), next.size());
        take(run);
        zeros += run;
        next = input(magic);
    }
    const bool padded = padding != Padding::words || zeros % 4 == 0;
    if (next.empty() && padded) return false;
    if (!next.empty() && (zeros == 0 || (padding == Padding::words && padded)) &&
        startsStream(compression_, next))
        return true;
    throw std::runtime_error("the " + name() + " data ends after " + std::to_string(end) +
                             " bytes, and what follows is not " + name());
}

void Decoder::cutShort() const {
    throw std::runtime_error("the " + name() + " data is cut short: the file is not whole");
}

void Decoder::damaged(const std::string& why) const {
    throw std::runtime_error("the " + name() + " data is damaged: " + why);
}

std::string Decoder::name() const {
    return std::string(compressionNames[static_cast<std::size_t>(compression_)].name);
}

namespace {

#if RETINUE_ZSTD
// Frames one after another, as zstd -d reads them, with a window of up to 128 MB, as it allows;
// each frame's checksum, when it has one, is verified at its end.
class ZstdDecoder final : public Decoder {
  public:
    explicit ZstdDecoder(ByteSource& in)
        : Decoder(in, Compression::zstd), context_(ZSTD_createDCtx()) {
        if (context_ == nullptr) throw std::runtime_error("zstd: out of memory");
    }
    ~ZstdDecoder() override { ZSTD_freeDCtx(context_); }

    std::size_t read(char* data, std::size_t size) override {
        ZSTD_outBuffer out{data, size, 0};
        while (out.pos == 0 && size > 0 && !finished_) {
            if (!frameOpen_) {
                if (!anotherStream()) {
                    finished_ = true;
                    break;
                }
                frameOpen_ = true;
                frameStart_ = true;
            }
            if (frameStart_) {
                noteChecksum();
                frameStart_ = false;
            }
            const std::string_view bytes = input();
            // a call that filled its output may have more to give before it needs input
            if (bytes.empty() && !outputFull_) cutShort();
            ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
            const std::size_t left = ZSTD_decompressStream(context_, &out, &in);
            take(in.pos);
            if (ZSTD_isError(left)) damaged(ZSTD_getErrorName(left));
            frameOpen_ = left != 0;  // 0: the frame is ended and all of it given
            outputFull_ = out.pos == out.size;
        }
        return out.pos;
    }

  private:
    // A frame of content says in its header's descriptor, the byte after its magic number,
    // whether a checksum ends it (bit 2); a skippable frame has no content to check.
    void noteChecksum() {
        constexpr std::size_t descriptor = 4;
        const std::string_view header = input(descriptor + 1);
        if (header.size() > descriptor &&
            header.starts_with(magicNumbers[static_cast<std::size_t>(Compression::zstd)]) &&
            (static_cast<unsigned char>(header[descriptor]) & 0x04) == 0)
            readUnchecked();
    }

    ZSTD_DCtx* context_;
    bool frameOpen_ = true;   // a frame is begun and not ended; the first at the file's start
    bool frameStart_ = true;  // and nothing of it is decompressed yet
    bool outputFull_ = false;
    bool finished_ = false;
};
#endif

#if RETINUE_LZMA
// liblzma's failures in xz's own words.
std::string lzmaReason(lzma_ret ret) {
    switch (ret) {
        case LZMA_MEM_ERROR:
            return "out of memory";
        case LZMA_FORMAT_ERROR:
            return "File format not recognized";
        case LZMA_OPTIONS_ERROR:
            return "Unsupported options";
        case LZMA_DATA_ERROR:
            return "Compressed data is corrupt";
        default:
            return "liblzma error " + std::to_string(ret);
    }
}

// Streams one after another, as xz -d reads them, each with its check verified.
class XzDecoder final : public Decoder {
  public:
    explicit XzDecoder(ByteSource& in) : Decoder(in, Compression::xz) { start(); }
    ~XzDecoder() override { lzma_end(&stream_); }

    std::size_t read(char* data, std::size_t size) override {
        stream_.next_out = reinterpret_cast<std::uint8_t*>(data);
        stream_.avail_out = size;
        while (!finished_ && stream_.avail_out == size && size > 0) {
            if (!streamOpen_) {
                if (!anotherStream()) {
                    finished_ = true;
                    break;
                }
                start();
            }
            const std::string_view bytes = input();
            stream_.next_in = reinterpret_cast<const std::uint8_t*>(bytes.data());
            stream_.avail_in = bytes.size();
            // only told that the input has ended does the decoder say whether the data did
            const lzma_ret ret = lzma_code(&stream_, bytes.empty() ? LZMA_FINISH : LZMA_RUN);
            take(bytes.size() - stream_.avail_in);
            if (ret == LZMA_STREAM_END) {
                streamOpen_ = false;
                // known once the stream's header is read, and surely at its end
                if (lzma_get_check(&stream_) == LZMA_CHECK_NONE) readUnchecked();
            } else if (ret == LZMA_BUF_ERROR ||
                       (ret == LZMA_OK && bytes.empty() && stream_.avail_out == size)) {
                cutShort();
            } else if (ret != LZMA_OK) {
                damaged(lzmaReason(ret));
            }
        }
        return size - stream_.avail_out;
    }

  private:
    // A stream begins; the one before, if any, has ended.
    void start() {
        if (lzma_stream_decoder(&stream_, UINT64_MAX, 0) != LZMA_OK)
            throw std::runtime_error("xz: out of memory");
        streamOpen_ = true;
    }

    lzma_stream stream_ = LZMA_STREAM_INIT;
    bool streamOpen_ = false;
    bool finished_ = false;
};
#endif

#if RETINUE_ZLIB
// Members one after another, as gzip -d reads them, each with its CRC and length verified.
class GzipDecoder final : public Decoder {
  public:
    explicit GzipDecoder(ByteSource& in) : Decoder(in, Compression::gzip) {
        if (inflateInit2(&stream_, 15 + 16) != Z_OK)
            throw std::runtime_error("gzip: out of memory");
    }
    ~GzipDecoder() override { inflateEnd(&stream_); }

    std::size_t read(char* data, std::size_t size) override {
        std::size_t done = 0;
        while (done == 0 && size > 0 && !finished_) {
            if (!memberOpen_) {
                if (!anotherStream()) {
                    finished_ = true;
                    break;
                }
                if (inflateReset(&stream_) != Z_OK) damaged("zlib cannot start again");
                memberOpen_ = true;
            }
            const std::string_view bytes = input();
            // a call that filled its output may have more to give before it needs input
            if (bytes.empty() && !outputFull_) cutShort();
            stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
            stream_.avail_in = static_cast<uInt>(bytes.size());           // a piece at most
            const std::size_t n = std::min<std::size_t>(size, 1u << 30);  // zlib counts in 32 bits
            stream_.next_out = reinterpret_cast<Bytef*>(data);
            stream_.avail_out = static_cast<uInt>(n);
            const int ret = inflate(&stream_, Z_NO_FLUSH);
            take(bytes.size() - stream_.avail_in);
            done = n - stream_.avail_out;
            outputFull_ = stream_.avail_out == 0;
            if (ret == Z_STREAM_END) {
                memberOpen_ = false;
            } else if (ret != Z_OK && ret != Z_BUF_ERROR) {
                damaged(stream_.msg != nullptr ? stream_.msg : "zlib error " + std::to_string(ret));
            }
        }
        return done;
    }

  private:
    z_stream stream_{};
    bool memberOpen_ = true;  // the first member starts the file
    bool outputFull_ = false;
    bool finished_ = false;
};
#endif

}  // namespace

// ---- the codecs, by Compression

namespace {

struct Codec {
    std::unique_ptr<Encoder> (*encoder)(ByteOutput& out) = nullptr;
    std::unique_ptr<Decoder> (*decoder)(ByteSource& in) = nullptr;
};

template <typename E, typename D>
constexpr Codec codec{
    [](ByteOutput& out) -> std::unique_ptr<Encoder> { return std::make_unique<E>(out); },
    [](ByteSource& in) -> std::unique_ptr<Decoder> { return std::make_unique<D>(in); }};

// A compression this build lacks has no codec.
constexpr Codec codecs[] = {
    {},  // none
#if RETINUE_ZSTD
    codec<ZstdEncoder, ZstdDecoder>,
#else
    {},
#endif
#if RETINUE_LZMA
    codec<XzEncoder, XzDecoder>,
#else
    {},
#endif
#if RETINUE_ZLIB
    codec<GzipEncoder, GzipDecoder>,
#else
    {},
#endif
};
static_assert(std::size(codecs) == std::size(compressionNames));

const Codec& codecOf(Compression c) {
    return codecs[static_cast<std::size_t>(c)];
}

// "a, b or c": `field` of each compression this build has.
std::string listBuilt(std::string_view CompressionName::*field) {
    std::vector<std::string_view> built;
    for (std::size_t c = 1; c < std::size(compressionNames); ++c)
        if (compressionBuilt(static_cast<Compression>(c)))
            built.push_back(compressionNames[c].*field);
    std::string text;
    for (std::size_t i = 0; i < built.size(); ++i) {
        if (i > 0) text += i + 1 == built.size() ? " or " : ", ";
        text += built[i];
    }
    return text;
}

}  // namespace

bool compressionBuilt(Compression c) {
    return c == Compression::none || codecOf(c).encoder != nullptr;
}

std::string builtSuffixes() {
    return listBuilt(&CompressionName::suffix);
}

std::string builtNames() {
    return listBuilt(&CompressionName::name);
}

std::unique_ptr<Encoder> makeEncoder(Compression c, ByteOutput& out) {
    return codecOf(c).encoder != nullptr ? codecOf(c).encoder(out) : nullptr;
}

std::unique_ptr<Decoder> makeDecoder(Compression c, ByteSource& in) {
    return codecOf(c).decoder != nullptr ? codecOf(c).decoder(in) : nullptr;
}

}  // namespace emu

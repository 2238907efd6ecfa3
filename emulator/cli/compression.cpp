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

}  // namespace

Compression compressionOfName(std::string_view path) {
    for (std::size_t c = 1; c < std::size(compressionNames); ++c)
        if (path.ends_with(compressionNames[c].suffix)) return static_cast<Compression>(c);
    return Compression::none;
}

Compression compressionOfData(std::string_view start) {
    for (std::size_t c = 1; c < std::size(magicNumbers); ++c)
        if (start.starts_with(magicNumbers[c])) return static_cast<Compression>(c);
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
// a worker thread to compress beside the run made it slower on a busy machine, and the file a
// sixth larger.
class ZstdEncoder final : public Encoder {
  public:
    explicit ZstdEncoder(ByteOutput& out) : Encoder(out), context_(ZSTD_createCCtx()) {
        if (context_ == nullptr) {
            fail("zstd: out of memory");
            return;
        }
        ZSTD_CCtx_setParameter(context_, ZSTD_c_compressionLevel, 1);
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

Decoder::Decoder(ByteSource& in) : in_(in), input_(std::make_unique<char[]>(pieceSize)) {}

std::size_t Decoder::more(const char*& next) {
    if (ended_) return 0;
    const std::size_t read = in_.read(input_.get(), pieceSize);
    next = input_.get();
    ended_ = read == 0;
    return read;
}

void Decoder::cutShort(std::string_view name) {
    throw std::runtime_error("the " + std::string(name) +
                             " data is cut short: the file is not whole");
}

void Decoder::damaged(std::string_view name, const std::string& why) {
    throw std::runtime_error("the " + std::string(name) + " data is damaged: " + why);
}

namespace {

#if RETINUE_ZSTD
// Frames one after another, as zstd -d reads them, with a window of up to 128 MB, as it allows.
class ZstdDecoder final : public Decoder {
  public:
    explicit ZstdDecoder(ByteSource& in) : Decoder(in), context_(ZSTD_createDCtx()) {
        if (context_ == nullptr) throw std::runtime_error("zstd: out of memory");
    }
    ~ZstdDecoder() override { ZSTD_freeDCtx(context_); }

    std::size_t read(char* data, std::size_t size) override {
        ZSTD_outBuffer out{data, size, 0};
        while (out.pos == 0 && size > 0) {
            // a call that filled its output may have more to give before it needs input
            if (in_.pos == in_.size && !outputFull_) {
                const char* next = nullptr;
                const std::size_t read = more(next);
                if (read == 0) {
                    if (frameOpen_) cutShort("zstd");
                    break;
                }
                in_ = {next, read, 0};
            }
            const std::size_t left = ZSTD_decompressStream(context_, &out, &in_);
            if (ZSTD_isError(left)) damaged("zstd", ZSTD_getErrorName(left));
            frameOpen_ = left != 0;
            outputFull_ = out.pos == out.size;
        }
        return out.pos;
    }

  private:
    ZSTD_DCtx* context_;
    ZSTD_inBuffer in_{nullptr, 0, 0};
    bool frameOpen_ = false;  // a frame is begun and not ended
    bool outputFull_ = false;
};
#endif

#if RETINUE_LZMA
// Streams one after another, as xz -d reads them.
class XzDecoder final : public Decoder {
  public:
    explicit XzDecoder(ByteSource& in) : Decoder(in) {
        if (lzma_stream_decoder(&stream_, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK)
            throw std::runtime_error("xz: out of memory");
    }
    ~XzDecoder() override { lzma_end(&stream_); }

    std::size_t read(char* data, std::size_t size) override {
        stream_.next_out = reinterpret_cast<std::uint8_t*>(data);
        stream_.avail_out = size;
        while (!finished_ && stream_.avail_out == size && size > 0) {
            if (stream_.avail_in == 0 && !inputEnded_) {
                const char* next = nullptr;
                stream_.avail_in = more(next);
                stream_.next_in = reinterpret_cast<const std::uint8_t*>(next);
                inputEnded_ = stream_.avail_in == 0;
            }
            // only told that the input has ended does the decoder say whether the data did
            const lzma_ret ret = lzma_code(&stream_, inputEnded_ ? LZMA_FINISH : LZMA_RUN);
            if (ret == LZMA_STREAM_END) {
                finished_ = true;
            } else if (ret == LZMA_BUF_ERROR ||
                       (ret == LZMA_OK && inputEnded_ && stream_.avail_out == size)) {
                cutShort("xz");
            } else if (ret != LZMA_OK) {
                damaged("xz", "liblzma error " + std::to_string(ret));
            }
        }
        return size - stream_.avail_out;
    }

  private:
    lzma_stream stream_ = LZMA_STREAM_INIT;
    bool inputEnded_ = false;
    bool finished_ = false;
};
#endif

#if RETINUE_ZLIB
// Members one after another, as gzip -d reads them.
class GzipDecoder final : public Decoder {
  public:
    explicit GzipDecoder(ByteSource& in) : Decoder(in) {
        if (inflateInit2(&stream_, 15 + 16) != Z_OK)
            throw std::runtime_error("gzip: out of memory");
    }
    ~GzipDecoder() override { inflateEnd(&stream_); }

    std::size_t read(char* data, std::size_t size) override {
        std::size_t done = 0;
        while (done == 0 && size > 0) {
            // a call that filled its output may have more to give before it needs input
            if (stream_.avail_in == 0 && !outputFull_) {
                const char* next = nullptr;
                const std::size_t read = more(next);
                if (read == 0) {
                    if (memberOpen_) cutShort("gzip");
                    break;
                }
                stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
                stream_.avail_in = static_cast<uInt>(read);
            }
            if (!memberOpen_) {
                // another member follows the one ended
                if (inflateReset(&stream_) != Z_OK) damaged("gzip", "zlib cannot start again");
                memberOpen_ = true;
            }
            const std::size_t n = std::min<std::size_t>(size, 1u << 30);  // zlib counts in 32 bits
            stream_.next_out = reinterpret_cast<Bytef*>(data);
            stream_.avail_out = static_cast<uInt>(n);
            const int ret = inflate(&stream_, Z_NO_FLUSH);
            done = n - stream_.avail_out;
            outputFull_ = stream_.avail_out == 0;
            if (ret == Z_STREAM_END) {
                memberOpen_ = false;
            } else if (ret != Z_OK && ret != Z_BUF_ERROR) {
                damaged("gzip",
                        stream_.msg != nullptr ? stream_.msg : "zlib error " + std::to_string(ret));
            }
        }
        return done;
    }

  private:
    z_stream stream_{};
    bool memberOpen_ = true;
    bool outputFull_ = false;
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

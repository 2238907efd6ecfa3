// Traces kept compressed: written through zstd, xz or gzip as they stream, chosen by the name of
// the file, and read back through the same libraries, told by the file's first bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "record/trace.h"

namespace emu {

enum class Compression : std::uint8_t { none, zstd, xz, gzip };

// What each compression is called, and the suffix that asks for it; in the order of Compression.
struct CompressionName {
    std::string_view name;    // "zstd"
    std::string_view suffix;  // ".zst"
};
inline constexpr CompressionName compressionNames[] = {
    {"plain text", ""}, {"zstd", ".zst"}, {"xz", ".xz"}, {"gzip", ".gz"}};

// The compression a file named `path` is written in: by its suffix, and none for any other name.
Compression compressionOfName(std::string_view path);
// The compression that data starting with `start` is in, by its magic number; none for anything
// else. `start` is the data's first bytes, at least six of them when it has that many.
Compression compressionOfData(std::string_view start);
// Whether this build writes and reads `c`: the Windows host is built with zlib alone.
bool compressionBuilt(Compression c);
// The suffixes this build writes compressed, for the help: ".zst, .xz or .gz"; and the names of
// what it reads: "zstd, xz or gzip".
std::string builtSuffixes();
std::string builtNames();

// A byte output that compresses what it is given into another as it comes: the bytes go out in
// pieces as the compressor's buffer fills, and the stream's end at finish().
class Encoder : public ByteOutput {
  public:
    virtual ~Encoder() = default;
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void write(const char* data, std::size_t size) final;
    // Compresses and writes all that is left, and the end of the stream. False when the
    // compressor failed, now or before; reason() says why.
    bool finish();
    bool failed() const { return !reason_.empty(); }
    const std::string& reason() const { return reason_; }

  protected:
    explicit Encoder(ByteOutput& out);
    // Compresses what it can of `data` into the buffer, from `used_` on, and calls took(); with
    // `end`, ends the stream. True once the stream is ended; false, through fail(), on failure.
    virtual bool step(const char*& data, std::size_t& size, bool end) = 0;
    // `read` bytes of `data` were compressed into `written` more of the buffer, which goes to the
    // output once full.
    void took(const char*& data, std::size_t& size, std::size_t read, std::size_t written);
    bool fail(std::string why);

    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;

  private:
    void drain();

    ByteOutput& out_;
    std::string reason_;
};

// An encoder of `c` into `out`; null for none, or one this build can't write.
std::unique_ptr<Encoder> makeEncoder(Compression c, ByteOutput& out);

// The bytes of another source, compressed, as they are decompressed: stream after stream, as the
// format's own tool reads them, with the padding between or after them that it allows. read()
// throws std::runtime_error saying why, without naming the file, when the data is damaged, cut
// short, or followed by bytes that are not of the format.
class Decoder : public ByteSource {
  public:
    virtual ~Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Whether a stream read so far carries no check of its content, as zstd's frames may not
    // (zstd --no-check) and xz's streams (xz --check=none): damage to it reads as other bytes.
    bool unchecked() const { return unchecked_; }

  protected:
    Decoder(ByteSource& in, Compression compression);
    // The compressed bytes not yet taken, at least `least` of them unless the input ends first:
    // empty only at its end.
    std::string_view input(std::size_t least = 1);
    // The decompressor took the first `count` bytes of input().
    void take(std::size_t count);
    // Once a stream has ended: true when another begins at input(); false when the input ends
    // there, after any padding the format allows. Throws for anything else.
    bool anotherStream();
    [[noreturn]] void cutShort() const;
    [[noreturn]] void damaged(const std::string& why) const;
    void readUnchecked() { unchecked_ = true; }

  private:
    std::string name() const;  // "zstd"

    ByteSource& in_;
    Compression compression_;
    std::unique_ptr<char[]> buffer_;  // input read ahead, from at_ to end_
    std::size_t at_ = 0, end_ = 0;
    std::uint64_t taken_ = 0;  // bytes of the input taken, in all
    bool ended_ = false;
    bool unchecked_ = false;
};

// A decoder of `c` from `in`; null for none, or one this build can't read.
std::unique_ptr<Decoder> makeDecoder(Compression c, ByteSource& in);

}  // namespace emu

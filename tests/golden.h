// Golden traces: a run's trace held to the one committed for it, byte for byte, as the run
// writes it. Nothing of either trace is kept but a window of the last lines they share, so a
// trace of any length compares in constant memory; at the first difference the comparison keeps
// a few lines of each side, to show where and how they part.
#pragma once

#include <lzma.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "record/trace.h"

namespace golden {

// Bytes read in order. read() gives up to `size` bytes, 0 only at the end; it throws
// std::runtime_error when the bytes cannot be had.
class ByteSource {
  public:
    virtual std::size_t read(char* data, std::size_t size) = 0;

  protected:
    ~ByteSource() = default;
};

// A text in memory, for the tests of the comparison itself.
class TextSource final : public ByteSource {
  public:
    explicit TextSource(std::string text) : text_(std::move(text)) {}
    std::size_t read(char* data, std::size_t size) override;

  private:
    std::string text_;
    std::size_t at_ = 0;
};

// The contents of an .xz file, decompressed as they are read.
class XzFile final : public ByteSource {
  public:
    // Throws std::runtime_error, naming the file, when it can't be opened.
    explicit XzFile(const std::string& path);
    ~XzFile();
    XzFile(const XzFile&) = delete;
    XzFile& operator=(const XzFile&) = delete;

    std::size_t read(char* data, std::size_t size) override;

  private:
    std::string path_;
    std::FILE* file_;
    lzma_stream stream_ = LZMA_STREAM_INIT;
    std::vector<std::uint8_t> in_;
    bool finished_ = false;
};

// A byte output that holds what it is given to the golden as it goes.
class Comparison final : public emu::ByteOutput {
  public:
    // `context`: the lines shown before the first difference, and after it on each side.
    explicit Comparison(ByteSource& golden, std::size_t context = 3);

    void write(const char* data, std::size_t size) override;

    // The two have parted and each side's lines after the difference are in hand: running on
    // would add nothing to the report.
    bool settled() const;
    // Once the run has written everything: true when the golden ends where the run did, with
    // the same bytes.
    bool finish();
    // Where and how the two part; empty while they agree.
    std::string report() const;

  private:
    bool refill();  // false at the golden's end
    void keep(const char* data, std::size_t size);
    void part(const char* run, std::size_t size);
    void takeGoldenTail();
    std::size_t linesIn(const std::string& tail) const;

    ByteSource& golden_;
    std::size_t context_;
    std::vector<char> buffer_;  // the golden's bytes read ahead
    std::size_t at_ = 0, end_ = 0;
    bool goldenDone_ = false;

    std::uint64_t lines_ = 0;  // whole lines the two share
    std::string shared_;       // the last of what they share: the lines shown before a difference

    bool parted_ = false;
    std::string goldenTail_, runTail_;  // from the start of the line at which they part
};

}  // namespace golden

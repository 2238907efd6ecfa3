// A trace read from its file: plain JSON Lines, or compressed with zstd, xz or gzip, as its first
// bytes tell, whatever its name.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/compression.h"

namespace emu {

class TraceInput final : public ByteSource {
  public:
    // Opens `path`, "-" for standard input, and reads its first bytes. Throws UsageError, naming
    // it, when it can't be read, or isn't a trace: a trace is empty, or starts {"ev":".
    explicit TraceInput(std::string path);
    ~TraceInput();
    TraceInput(const TraceInput&) = delete;
    TraceInput& operator=(const TraceInput&) = delete;

    // The trace's next bytes, decompressed. Throws UsageError, naming the file, when they can't
    // be had: the file can't be read, or its compressed data is damaged or cut short.
    std::size_t read(char* data, std::size_t size) override;
    // Reads a compressed trace on to its end, so that the check of each of its streams is
    // verified, and throws as read() does when one fails. A plain trace has none: nothing is read.
    void verifyToEnd();
    // What it was read in, and whether a stream of it carried no check of its content, read so
    // far: a plain trace has none to carry.
    Compression compression() const { return compression_; }
    bool unchecked() const { return decoder_ != nullptr && decoder_->unchecked(); }

  private:
    class File;
    class Prefixed;
    [[noreturn]] void fail(const std::string& why) const;

    std::string path_;
    Compression compression_ = Compression::none;
    std::unique_ptr<File> file_;
    std::unique_ptr<Prefixed> stored_;  // the file's bytes, its magic number read and given again
    std::unique_ptr<Decoder> decoder_;  // those bytes unpacked, when they are packed
    std::unique_ptr<Prefixed> trace_;   // the trace, its first bytes read and given again
};

}  // namespace emu

// Two traces held to each other, byte for byte, as they stream: one read from a source, the other
// written in as it comes, from a file or from a run. Nothing of either is kept but a window of the
// last lines they share, so traces of any length compare in constant memory; where they part,
// the comparison keeps a few lines of each side, to show where and how. A long line is kept and
// shown cut: its start, and in the line where they part, the bytes about the difference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "record/trace.h"

namespace emu {

// The trace read from `first`, against the trace written into the comparison.
class TraceComparison final : public ByteOutput {
  public:
    // `context`: the events shown before the first difference, and after it on each side.
    explicit TraceComparison(ByteSource& first, std::size_t context = 3);
    ~TraceComparison();
    TraceComparison(const TraceComparison&) = delete;
    TraceComparison& operator=(const TraceComparison&) = delete;

    // The second trace's next bytes.
    void write(const char* data, std::size_t size) override;

    // The two have parted and each side's events after the difference are in hand: reading on
    // would add nothing to the report.
    bool settled() const;
    // Once the second trace is written whole: true when the first ends where it does, with the
    // same bytes.
    bool finish();

    // The events the two share: every one, while they agree.
    std::uint64_t sameEvents() const { return lines_; }
    // Where and how the two part, the sides named `first` and `second`; empty while they agree.
    // The first line says at which line (an event a line) and in which frame.
    std::string report(std::string_view first, std::string_view second) const;

  private:
    // A line of the report, as much of it as is kept.
    struct Line {
        std::string head;          // its first bytes, up to what a line shows
        std::uint64_t length = 0;  // its bytes in all, as far as it is read
        std::string around;        // in the line where they part, the bytes about the difference
        std::uint64_t aroundFrom = 0;  // where they start in the line
        bool ended = false;            // its newline is read
    };

    // One side's lines from the start of the one in which the two part, `count` of them at most.
    class Tail {
      public:
        Tail() = default;
        Tail(std::size_t count, Line parting, std::uint64_t column);
        void add(const char* data, std::size_t size);
        bool complete() const { return lines_.size() == count_ && lines_.back().ended; }
        // Each line as the report shows it; none when the side ends where they part.
        std::vector<std::string> shown() const;
        const std::vector<Line>& lines() const { return lines_; }

      private:
        std::size_t count_ = 0;
        std::uint64_t column_ = 0;  // where they part in the first line
        std::vector<Line> lines_;
    };

    bool refill();  // false at the end of the first
    void keep(const char* data, std::size_t size);
    void part(const char* data, std::size_t size);
    void takeFirstTail();

    ByteSource& first_;
    std::size_t context_;
    std::unique_ptr<char[]> buffer_;  // the first trace's bytes read ahead
    std::size_t at_ = 0, end_ = 0;
    bool firstDone_ = false;

    std::uint64_t lines_ = 0;   // whole lines the two share
    std::string shared_;        // the last of what they share: the lines shown before a difference
    std::size_t window_;        // how much of it is kept
    bool trimmed_ = false;      // its start has been let go: its first line is a part of one
    std::string lineHead_;      // the start of the line they share so far, as much as is shown
    std::uint64_t column_ = 0;  // its bytes so far

    bool parted_ = false;
    Tail firstTail_, secondTail_;
};

}  // namespace emu

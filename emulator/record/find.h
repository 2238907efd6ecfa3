// A find in what was played: the next frame, forwards or backwards, whose calls as the page
// lists them (frame_calls.h: each line and each call folded into a draw's line) contain a text.
// It hears the frames as they run untraced, as a seek runs them, and words almost none of them:
// a call is ruled out by its native's name and by the bytes its words could hold, or matched by
// its native's name alone, and a call identical to one worded before (its slots, texts and
// result) has the same words, so whether those held the text is remembered.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace emu {

// A text as a find looks for it: its bytes, but an ASCII letter of either case is the same letter.
class Needle {
  public:
    explicit Needle(std::string_view text);

    // Whether `words` hold the text; every words hold an empty one.
    bool in(std::string_view words) const;
    // Whether words of nothing but `bytes` can hold it.
    bool possibleIn(const std::bitset<256>& bytes) const;
    // The text, its letters in lower case.
    const std::string& folded() const { return text_; }

  private:
    std::string text_;
    mutable std::string words_;  // the words being searched, folded
};

// Whether a frame's calls as the page lists them hold a text: it hears the frame as it runs,
// and words almost none of it.
class FrameMatch final : public EventSink {
  public:
    explicit FrameMatch(std::string_view text);

    // Hears the frame `host` runs next: attached with every kind of event before it runs, and
    // told when it has run, which says whether it held the text.
    void begin(const Host& host);
    bool end(const Host& host);

    void record(const EventView& event) override;
    // The natives whose calls' words can hold the text, and those that draw when the line of
    // calls that drew nothing holds it.
    bool hears(const NativeInfo* native) const override;

  private:
    enum class Verdict : std::int8_t { unknown = -1, no = 0, yes = 1 };

    void check(std::string_view words);
    struct NativeVerdict;
    const NativeVerdict& verdict(const NativeInfo* native) const;
    void checkCall(const NativeCall& call);
    void checkDraws(const Screen& screen);
    Verdict known(std::string_view key) const;
    Verdict remember(std::string_view key, bool held);
    std::size_t slot(std::uint64_t hash) const;
    void closeGroup();

    Needle needle_;

    // the frame being heard
    const Host* host_ = nullptr;
    bool matched_ = false;
    bool groups_ = false;         // the text is in the line of calls that drew nothing
    std::size_t groupCalls_ = 0;  // calls that draw since the last line, when groups_
    std::size_t drawsSeen_ = 0;

    // Of each native met, whether the text can be in its calls' words: never (a byte of it is in
    // none of them), always (it is in the native's name) or perhaps.
    struct NativeVerdict {
        const NativeInfo* native = nullptr;
        bool known = false;
        Verdict always = Verdict::unknown;  // yes: always; no: never; unknown: perhaps
    };
    mutable std::array<NativeVerdict, 256> natives_{};  // by address, open-addressed: never full
    mutable NativeVerdict unknownNative_;
    std::array<Verdict, 512> keys_{};     // by key code and whether it was down
    bool ticks_ = false, waits_ = false;  // whether the text can be in their words at all

    // The calls and draws worded so far, each by its key: everything callText or drawText words
    // it from. A menu frame repeats the last one call for call, so a call's key is first held to
    // the one at its place in the last frame heard, and the draws to the last frame's draws;
    // the rest are looked up in a table of every key met, open-addressed into one arena of keys,
    // and emptied when it grows past its bounds.
    struct FrameKeys {
        std::vector<char> bytes;  // the calls' keys one after another, in its first `used` bytes
        std::size_t used = 0;
        struct Call {
            std::uint32_t end;  // of its key in bytes
            Verdict verdict;
        };
        std::vector<Call> calls;
    };
    FrameKeys frame_, last_;
    std::vector<Draw> lastDraws_;  // the last draws looked at, when all of them were clear
    std::int32_t lastDrawsWidth_ = 0, lastDrawsHeight_ = 0;
    bool lastDrawsClear_ = false;
    std::string key_;  // a draw's key
    struct Entry {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0;  // 0: an empty slot
        Verdict verdict = Verdict::unknown;
    };
    std::vector<Entry> table_;
    std::size_t entries_ = 0;
    std::string arena_;
};

class Find {
  public:
    // Why `text` can't be looked for, or null when it can. An empty text finds nothing, so it is
    // refused, rather than stopping at the next frame that made any call. Any other text is
    // taken: bytes that no call is worded with, or a text longer than any line, find no frame.
    static const char* refused(std::string_view text);

    // A find of `text` among the frames 0 to played - 1: `direction` 1 looks for the first frame
    // after `from` that holds it, -1 for the last frame before it. `from` is taken from -1
    // (before the first frame) up to `played`. A text that refused() refuses finds nothing.
    Find(std::string_view text, std::int64_t from, int direction, std::uint64_t played);

    // The frames it must hear: from first() up to end() - 1. Forwards these follow `from`, from
    // wherever the host stands; backwards they start at frame 0, so the host must be loaded
    // afresh first.
    std::uint64_t first() const { return first_; }
    std::uint64_t end() const { return end_; }

    // Runs `host`'s next frame, hearing it when it is one of first() to end() - 1. The host
    // must not have run past first(): the frames before it run unheard, as a seek runs them. A
    // slice of a find is run() until done() or the slice's frames are spent.
    void run(Host& host);
    // Whether the find is over: forwards, once a frame held the text or the frame before end()
    // has run; backwards, once the frame before end() has run.
    bool done() const;
    // The frame found: forwards the first that held the text, backwards the last so far (which
    // is the answer once done()); -1 while none has.
    std::int64_t found() const { return found_; }

  private:
    FrameMatch match_;
    int direction_;
    std::uint64_t first_ = 0, end_ = 0;
    std::int64_t found_ = -1;
    std::uint64_t next_ = 0;  // the frame the host runs next, as last seen
};

}  // namespace emu

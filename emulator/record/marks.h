// The marks of a session on its timeline: where a key was pressed, the screen changed, a ped was
// spawned or went, a weapon was given or taken, and the plug-in faulted. They are made as the
// frames are first played, live, replayed or untraced, from what the host tells and the screen
// each frame leaves, and kept in a few bytes each: what a mark's text is made of, worded only
// when it is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/host.h"

namespace emu {

enum class MarkKind : std::uint8_t { key, screen, spawn, gone, weapon, fault };
// The kinds by the names the page gives them, in the order of MarkKind.
inline constexpr std::string_view markKindNames[] = {"key",  "screen", "spawn",
                                                     "gone", "weapon", "fault"};

// A mark as it is kept: 24 bytes.
struct Mark {
    std::uint64_t ms = 0;     // when its frame started, in virtual time
    std::uint32_t frame = 0;  // hours of frames at any rate the page runs
    MarkKind kind = MarkKind::key;
    std::uint8_t native = 0;  // spawn, gone, weapon: the native's row of what marks it
    std::uint32_t subject =
        0;                     // key: its code; spawn, gone, weapon: the ped; screen, fault: a text
    std::uint32_t object = 0;  // weapon: its hash; spawn: the ped's title, a text
};

class Marks final : public EventSink {
  public:
    // The events a mark is made of: the calls of the few natives that make one (hears), and the
    // faults. None of the hundreds of calls that draw a menu frame reach it.
    static constexpr std::uint32_t events = eventBit(EventKind::native);

    // Marks kept: at most `most`; the marks past it are counted, not kept.
    explicit Marks(std::size_t most) : most_(most) {}

    // Marks the faults of the fresh load of `host`, before its first frame, at frame 0.
    void loaded(const Host& host);
    // Runs `host`'s next frame, played for the first time, and marks it: each call that spawns a
    // ped, deletes one, or gives or removes a weapon, each fault, then each key that went down as
    // it started and its screen when that is another menu or page than the last frame's.
    void run(Host& host);

    // The marks in frame order, and each one's text: "weapon_give SMG to ped 256".
    const std::vector<Mark>& marks() const { return marks_; }
    std::string text(const Mark& mark) const;
    // How many marks were made past `most`, and not kept.
    std::size_t dropped() const { return dropped_; }
    // The marks from the `from`th on, at most `count` of them, as JSON, in frame order:
    //   [{"frame":1004,"ms":16064,"kind":"weapon","text":"weapon_give SMG to ped 256"},...]
    std::string json(std::size_t from = 0, std::size_t count = SIZE_MAX) const;

    void record(const EventView& event) override;
    bool hears(const NativeInfo* native) const override;

  private:
    void keep(Mark mark, std::optional<std::string> text = std::nullopt);
    bool room();
    std::uint32_t textIndex(std::string text);
    void screen(const Screen& now, Mark frame);

    std::size_t most_;
    std::vector<Mark> marks_;
    std::size_t dropped_ = 0;

    // the texts of screens, faults and ped titles, each kept once, by index
    std::unordered_map<std::string, std::uint32_t> textIndices_;
    std::vector<const std::string*> texts_;  // the keys of textIndices_

    // the frame being run, and the marks its calls and faults made
    const Host* host_ = nullptr;
    std::vector<Mark> heard_;

    // the screen the last frame left: its draws, and the menu they showed
    std::vector<Draw> draws_;
    std::string menu_ = "no menu";
};

}  // namespace emu

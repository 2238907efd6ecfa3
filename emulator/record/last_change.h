// Where a value of the world came from: the call that last wrote a field of a ped or of the
// player's group, before a given call, as a watchpoint would have caught it. The frames played
// run again untraced from a fresh load, as a seek runs them, and only the calls of the natives
// that can write the field (ped_fields.h) are heard; a field no call has written since its ped
// was made was last written by the call that made it.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "record/ped_fields.h"

namespace emu {

// A ped, by its handle, or the player's group.
struct Subject {
    bool group = false;
    std::int32_t ped = 0;  // when not the group

    // "group", or a ped's handle in decimal; none for any other text.
    static std::optional<Subject> named(std::string_view text);
};

// A place among the calls of what was played: call `call` of frame `frame`, counted from 0 as
// the frame's calls are listed (frame_calls.h).
struct CallPlace {
    std::uint64_t frame = 0;
    std::uint64_t call = 0;

    // As a call: past every call of its frame, so that a place before it takes them all in.
    static constexpr std::uint64_t wholeFrame = UINT64_MAX;
    auto operator<=>(const CallPlace&) const = default;
};

// What is asked about, heard as the frames run: the writes of a field of one subject, or of one
// weapon of a ped's, up to a place.
class FieldWatch final : public EventSink {
  public:
    // Why `field` of `subject`, or its item `item` (none: the whole field), can't be watched;
    // empty when it can. A field is named as the view names it; the one field of items, a ped's
    // weapons, takes a weapon named as the view names it ("AP PISTOL", or by hash, "0x1234ABCD").
    static std::string refused(const Subject& subject, std::string_view field,
                               std::string_view item);

    // Watches the writes before `before`; a field refused() refuses is never written.
    FieldWatch(const Subject& subject, std::string_view field, std::string_view item,
               CallPlace before);

    // Hears the frame `host` runs next: attached, with native calls, from a fresh load on.
    void begin(const Host& host);
    // The last write heard before `before`, if any.
    const std::optional<CallPlace>& found() const { return found_; }

    void record(const EventView& event) override;
    bool hears(const NativeInfo* native) const override;

  private:
    bool writes(const FieldWrite& row, const NativeCall& call) const;
    void look(const World& world);  // keeps what the next call's writes are told by

    Subject subject_;
    std::int32_t group_ = 0;  // the player's group, when that is the subject
    std::optional<std::uint32_t> weapon_;
    CallPlace before_;
    // the writes of the field, each with its native
    struct Row {
        const FieldWrite* write;
        const NativeInfo* native;
    };
    std::vector<Row> rows_;
    const Host* host_ = nullptr;
    std::optional<CallPlace> found_;

    // the subject as the last call heard left it, before the call being heard
    bool exists_ = false;                // the ped
    std::int32_t pedGroup_ = 0;          // the ped's group
    std::vector<std::int32_t> blips_;    // the blips that mark the ped
    std::vector<std::int32_t> members_;  // the group's members
};

class LastChange {
  public:
    // The last write of `field` of `subject` (or of its item `item`) among the frames 0 to
    // played - 1, before call `before.call` of frame `before.frame`: that call and those after
    // it are not looked at, so a place found, given again, finds the write before it, even in
    // the same frame; CallPlace::wholeFrame takes in every call of the frame. A `before` past the
    // frames played looks at them all. Refused (FieldWatch::refused), it finds nothing.
    LastChange(const Subject& subject, std::string_view field, std::string_view item,
               CallPlace before, std::uint64_t played);

    // The frames it must hear, from a fresh load: 0 to end() - 1.
    std::uint64_t end() const { return end_; }
    // Runs `host`'s next frame, hearing it when it is before end(). The host must be loaded
    // afresh and have run only the frames this has. A slice of the walk is run() until done()
    // or the slice's frames are spent.
    void run(Host& host);
    bool done() const { return next_ >= end_; }
    // The write found, once done(); none when no call wrote the field.
    const std::optional<CallPlace>& found() const { return watch_.found(); }

  private:
    FieldWatch watch_;
    std::uint64_t end_ = 0;
    std::uint64_t next_ = 0;  // the frame the host runs next, as last seen
};

}  // namespace emu

/*
 * Finds the last call that wrote a field by running the frames again and judging each heard call
 * by the world on both sides of it. LastChange settles how many frames must run and attaches its
 * FieldWatch to them one at a time. The watch picks out calls by native, and writes() compares the
 * world a call left with what look() kept from before it. Each later write replaces the one found,
 * so the last remains. The frames must run in order from a fresh load, or what look() kept would
 * not match the call being judged.
 */
#include "record/last_change.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <span>

#include "base/quote.h"
#include "game/weapon_names.h"
#include "record/world_view.h"

namespace emu {

namespace {

bool has(const std::vector<std::int32_t>& handles, std::int32_t handle) {
    return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

// Whether `field` is one of `subject`'s, and whether it has items: every field of a ped is written
// as the ped is made, and a field of items, one of them at a time.
bool isField(const Subject& subject, std::string_view field, bool& items) {
    items = false;
    for (const FieldWrite& w : fieldWrites())
        items = items || (w.field == field && w.writes == Writes::weapon);
    if (subject.group)
        return std::find(std::begin(groupFields), std::end(groupFields), field) !=
               std::end(groupFields);
    const std::span<const PedField> fields = pedFields();
    return std::any_of(fields.begin(), fields.end(),
                       [&](const PedField& f) { return f.name == field; });
}

// The weapon the view words `item`: by its name, its spaces plain or not, or by its hash.
std::optional<std::uint32_t> weaponItem(std::string_view item) {
    const std::string name = plain(item);
    if (const auto hash = weaponNamed(name)) return hash;
    // as weaponName words a hash the game has no name for
    std::uint32_t hash = 0;
    const char* const end = name.data() + name.size();
    // Ten characters are the 0x and eight digits, which always fit 32 bits. The length is checked
    // before anything is skipped, and the prefix is skipped because std::from_chars doesn't take
    // one in base 16.
    if (name.size() != 10 || !name.starts_with("0x")) return std::nullopt;
    const auto [at, error] = std::from_chars(name.data() + 2, end, hash, 16);
    if (error != std::errc() || at != end) return std::nullopt;
    return hash;
}

}  // namespace

std::optional<Subject> Subject::named(std::string_view text) {
    if (text == "group") return Subject{.group = true, .ped = 0};
    std::int32_t handle = 0;
    const char* const end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, handle);
    // The whole text must be the number: "12a" stops short of the end, and a number too large for
    // 32 bits gives an error.
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return Subject{.group = false, .ped = handle};
}

// ---- the watch

std::string FieldWatch::refused(const Subject& subject, std::string_view field,
                                std::string_view item) {
    bool items = false;
    if (!isField(subject, field, items))
        return (subject.group ? "the group has no field " : "a ped has no field ") +
               quotedWord(field);
    // No item means the whole field, which is fine for a field with or without items.
    if (item.empty()) return "";
    if (!items) return "the field " + quotedWord(field) + " has no items";
    if (!weaponItem(item)) return "no weapon is called " + quotedWord(item);
    return "";
}

FieldWatch::FieldWatch(const Subject& subject, std::string_view field, std::string_view item,
                       CallPlace before)
    : subject_(subject), before_(before) {
    // Leaving rows_ empty is what makes a refused field find nothing: hears() then turns down
    // every native.
    if (!refused(subject, field, item).empty()) return;
    if (!item.empty()) weapon_ = weaponItem(item);
    for (const FieldWrite& w : fieldWrites()) {
        if (writesGroup(w.writes) != subject.group) continue;
        // A row with no field name stands for every field of a ped, so it is kept whichever is
        // watched; for the group the name must match.
        if (w.field != field && !(w.field.empty() && !subject.group)) continue;
        rows_.push_back({&w, findNative(w.native)});
    }
}

bool FieldWatch::hears(const NativeInfo* native) const {
    return native != nullptr && std::any_of(rows_.begin(), rows_.end(),
                                            [&](const Row& row) { return row.native == native; });
}

void FieldWatch::begin(const Host& host) {
    // Done for the first frame alone. group_ is set before look(), which gathers the members by
    // it. Later frames go on from what the last heard call left.
    if (host_ == nullptr) {
        group_ = host.world().playerGroup;
        look(host.world());
    }
    host_ = &host;
}

void FieldWatch::record(const EventView& e) {
    if (e.kind != EventKind::native || !e.call->answered) return;
    const NativeCall& call = *e.call;
    // Places compare by frame, then by call: with a `before` of frame 7, call 5, call 4 of that
    // frame counts and call 5 doesn't.
    if (CallPlace{e.frame, call.index} < before_) {
        for (const Row& row : rows_)
            if (row.native == call.native && writes(*row.write, call)) {
                found_ = CallPlace{e.frame, call.index};
                break;
            }
    }
    // Must follow writes(), which needs the subject as it was before this call.
    look(host_->world());
}

// Rebuilt from the whole world each time, so nothing stale remains of a ped or blip that has gone.
void FieldWatch::look(const World& world) {
    if (subject_.group) {
        members_.clear();
        for (const auto& [handle, ped] : world.peds)
            if (ped.group == group_) members_.push_back(handle);
        return;
    }
    const auto ped = world.peds.find(subject_.ped);
    exists_ = ped != world.peds.end();
    pedGroup_ = exists_ ? ped->second.group : 0;
    blips_.clear();
    for (const auto& [handle, blip] : world.blips)
        if (blip.entity == subject_.ped) blips_.push_back(handle);
}

// Whether `call`, just answered, wrote the field as `row` says its native does, told by the
// world it left and the subject as it was before.
bool FieldWatch::writes(const FieldWrite& row, const NativeCall& call) const {
    const World& world = host_->world();
    // An argument is the low 32 bits of its slot read as signed, so 0xFFFFFFFF is -1.
    const auto arg = [&](std::size_t n) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(call.slots[n]));
    };
    const auto result = static_cast<std::int32_t>(call.result[0]);
    const std::int32_t ped = subject_.ped;
    const auto blipOf = [&](std::int32_t blip) {
        const auto at = world.blips.find(blip);
        return at != world.blips.end() ? at->second.entity : 0;
    };
    switch (row.writes) {
        case Writes::created:
            return !exists_ && result == ped && world.hasPed(ped);
        case Writes::deleted:
            // Told from both sides of the call: the ped was there at the last look and is gone
            // now.
            return exists_ && call.outBefore[0] == ped && !world.hasPed(ped);
        case Writes::ped:
            return arg(0) == ped && world.hasPed(ped);
        case Writes::weapon:
            return arg(0) == ped && world.hasPed(ped) &&
                   (!weapon_ || static_cast<std::uint32_t>(call.slots[1]) == *weapon_);
        case Writes::joining:
            return arg(0) == ped && world.hasPed(ped) && world.groups.count(arg(1)) != 0;
        case Writes::dismissed:
            // The group's own number is the argument here, so the ped is matched by the group it
            // was in before the call. 0 is ruled out, as it is also what pedGroup_ holds for a ped
            // that doesn't exist.
            return exists_ && arg(0) != 0 && pedGroup_ == arg(0);
        case Writes::blipAdded:
            // A blip the ped already had is no new one, so a call that returns it again isn't a
            // write.
            return arg(0) == ped && result != 0 && !has(blips_, result) && blipOf(result) == ped &&
                   world.hasPed(ped);
        case Writes::blipSet:
            return has(blips_, arg(0));
        case Writes::blipRemoved:
            return has(blips_, call.outBefore[0]) && world.blips.count(call.outBefore[0]) == 0;
        case Writes::group:
            return arg(0) == group_ && world.groups.count(group_) != 0;
        case Writes::joined:
            // A ped entering the player's group changes its members, and so does a member joining
            // another: if the player's group is 1, moving one of its members to group 2 counts.
            return world.hasPed(arg(0)) && world.groups.count(arg(1)) != 0 &&
                   (arg(1) == group_ || has(members_, arg(0)));
        case Writes::memberGone:
            return has(members_, call.outBefore[0]) && !world.hasPed(call.outBefore[0]);
    }
    return false;
}

// ---- the walk

LastChange::LastChange(const Subject& subject, std::string_view field, std::string_view item,
                       CallPlace before, std::uint64_t played)
    : watch_(subject, field, item, before) {
    // end_ stays 0, so done() is true before any frame has run.
    if (!FieldWatch::refused(subject, field, item).empty() || played == 0) return;
    // With 100 frames played, a place in frame 250 becomes all of frame 99, and end_ is 100. The
    // watch keeps the later place it was given, which takes in the same calls.
    if (before.frame >= played) before = CallPlace{played - 1, CallPlace::wholeFrame};
    // a frame none of whose calls are looked at needn't run
    end_ = before.call == 0 ? before.frame : before.frame + 1;
}

void LastChange::run(Host& host) {
    // Read before the frame runs, since it is this frame's number that is held against end_.
    const std::uint64_t frame = host.frame();
    next_ = frame + 1;
    if (frame >= end_) {
        host.runFrame();
        return;
    }
    // begin() must come before the frame runs, so that the first call has a world to be compared
    // with. Attaching for one frame at a time means the host isn't left holding the watch between
    // slices.
    watch_.begin(host);
    host.attach(watch_, eventBit(EventKind::native));
    host.runFrame();
    host.detach(watch_);
}

}  // namespace emu

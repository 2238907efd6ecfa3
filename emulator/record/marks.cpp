#include "record/marks.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "base/quote.h"
#include "game/keys.h"
#include "game/menu_screen.h"
#include "record/json.h"
#include "record/world_view.h"

namespace emu {

namespace {

static_assert(sizeof(Mark) == 24);
static_assert(std::size(markKindNames) == static_cast<std::size_t>(MarkKind::fault) + 1);

// A text a mark shows on hovering, printable, and cut short where it runs long.
constexpr std::size_t longestText = 160;

std::string shown(std::string_view text) {
    std::string out = printable(text);
    if (out.size() <= longestText) return out;
    std::size_t at = longestText;
    while (at > 0 && (static_cast<unsigned char>(out[at]) & 0xc0) == 0x80)
        --at;  // not inside a character
    out.resize(at);
    return out + "...";
}

std::string ped(std::uint32_t handle) {
    return plain(named("ped", static_cast<std::int32_t>(handle)));
}

// The natives that make a mark, a row each: when a call of it does, and how its mark reads after
// the native's name.
struct MarkingNative {
    std::string_view name;
    MarkKind kind;
    // Whether the call, once made, with the world as it left it, makes a mark: if so, its
    // subject and object, and a text to keep as its object.
    bool (*made)(const NativeCall& call, const World& world, Mark& mark, std::string& text);
    std::string (*words)(const Mark& mark, const std::vector<const std::string*>& texts);
};

std::int32_t intArg(const NativeCall& call, std::size_t n) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(call.slots[n]));
}

const MarkingNative markingNatives[] = {
    {"ped_create", MarkKind::spawn,
     [](const NativeCall& call, const World& world, Mark& m, std::string& text) {
         const auto handle = static_cast<std::int32_t>(call.result[0]);
         if (!world.hasPed(handle)) return false;  // no model loaded, or a handle made up
         m.subject = static_cast<std::uint32_t>(handle);
         text = plain(pedTitle(world, handle));
         return true;
     },
     [](const Mark& m, const std::vector<const std::string*>& texts) { return *texts[m.object]; }},
    {"ped_delete", MarkKind::gone,
     [](const NativeCall& call, const World&, Mark& m, std::string&) {
         // the delete writes 0 back through the address it was given, once it has deleted
         if (call.count < 1 || call.outBefore[0] == 0 || call.outAfter[0] != 0) return false;
         m.subject = static_cast<std::uint32_t>(call.outBefore[0]);
         return true;
     },
     [](const Mark& m, const std::vector<const std::string*>&) { return ped(m.subject); }},
    {"weapon_give", MarkKind::weapon,
     [](const NativeCall& call, const World& world, Mark& m, std::string&) {
         if (call.count < 2 || !world.hasPed(intArg(call, 0))) return false;
         m.subject = static_cast<std::uint32_t>(call.slots[0]);
         m.object = static_cast<std::uint32_t>(call.slots[1]);
         return true;
     },
     [](const Mark& m, const std::vector<const std::string*>&) {
         return weaponName(m.object) + " to " + ped(m.subject);
     }},
    {"weapons_remove_all", MarkKind::weapon,
     [](const NativeCall& call, const World& world, Mark& m, std::string&) {
         if (call.count < 1 || !world.hasPed(intArg(call, 0))) return false;
         m.subject = static_cast<std::uint32_t>(call.slots[0]);
         return true;
     },
     [](const Mark& m, const std::vector<const std::string*>&) {
         return "from " + ped(m.subject);
     }},
};

// The natives of the rows, as the natives table has them.
const std::vector<const NativeInfo*>& markingInfo() {
    static const std::vector<const NativeInfo*> rows = [] {
        std::vector<const NativeInfo*> out;
        for (const MarkingNative& row : markingNatives)
            out.push_back(findNative(row.name));
        return out;
    }();
    return rows;
}

}  // namespace

void Marks::loaded(const Host& host) {
    for (const std::string& what : host.faults())
        keep({.ms = host.elapsed(),
              .frame = static_cast<std::uint32_t>(host.frame()),
              .kind = MarkKind::fault},
             shown(what));
}

void Marks::run(Host& host) {
    host_ = &host;
    const Mark frame{.ms = host.elapsed(), .frame = static_cast<std::uint32_t>(host.frame())};
    heard_.clear();
    host.attach(*this, events);
    host.runFrame();
    host.detach(*this);
    // the keys went down as the frame started, before it made any call
    for (const std::int32_t vk : host.pressed()) {
        Mark key = frame;
        key.subject = static_cast<std::uint32_t>(vk);
        keep(key);
    }
    for (Mark& m : heard_) {
        m.ms = frame.ms;
        m.frame = frame.frame;
        keep(m);
    }
    screen(host.screen(), frame);
}

void Marks::record(const EventView& e) {
    if (e.kind == EventKind::fault) {
        if (room())
            heard_.push_back({.kind = MarkKind::fault, .subject = textIndex(shown(e.what))});
        return;
    }
    if (e.kind != EventKind::native || e.call->native == nullptr) return;
    const std::vector<const NativeInfo*>& rows = markingInfo();
    const auto row = std::find(rows.begin(), rows.end(), e.call->native);
    if (row == rows.end()) return;
    const MarkingNative& marking = markingNatives[row - rows.begin()];
    Mark m{.kind = marking.kind, .native = static_cast<std::uint8_t>(row - rows.begin())};
    std::string text;
    if (!marking.made(*e.call, host_->world(), m, text) || !room()) return;
    if (!text.empty()) m.object = textIndex(std::move(text));
    heard_.push_back(m);
}

bool Marks::hears(const NativeInfo* native) const {
    const std::vector<const NativeInfo*>& rows = markingInfo();
    return native != nullptr && std::find(rows.begin(), rows.end(), native) != rows.end();
}

// Whether another mark of the frame can be kept; counts it dropped when not.
bool Marks::room() {
    if (marks_.size() + heard_.size() < most_) return true;
    ++dropped_;
    return false;
}

// The screen a frame left: marked when its menu, or its page of one, is not the last frame's.
void Marks::screen(const Screen& now, Mark frame) {
    if (now.draws == draws_) return;  // as most frames leave it: nothing to read
    draws_ = now.draws;
    std::string menu = "no menu";
    for (const std::string& line : menuTexts(now))
        if (line.starts_with("# ")) {
            menu = "menu " + shown(std::string_view(line).substr(2));
            break;
        }
    if (menu == menu_) return;
    frame.kind = MarkKind::screen;
    keep(frame, menu);
    menu_ = std::move(menu);
}

// Keeps `mark`, and `text` as its subject when given, while there is room.
void Marks::keep(Mark mark, std::optional<std::string> text) {
    if (marks_.size() >= most_) {
        ++dropped_;
        return;
    }
    if (text) mark.subject = textIndex(std::move(*text));
    marks_.push_back(mark);
}

std::uint32_t Marks::textIndex(std::string text) {
    const auto [at, added] =
        textIndices_.try_emplace(std::move(text), static_cast<std::uint32_t>(texts_.size()));
    if (added) texts_.push_back(&at->first);
    return at->second;
}

std::string Marks::text(const Mark& m) const {
    switch (m.kind) {
        case MarkKind::key:
            return keyName(static_cast<std::int32_t>(m.subject)) + " pressed";
        case MarkKind::screen:
        case MarkKind::fault:
            return *texts_[m.subject];
        default:
            return std::string(markingInfo()[m.native]->name) + ' ' +
                   markingNatives[m.native].words(m, texts_);
    }
}

std::string Marks::json(std::size_t from, std::size_t count) const {
    std::string out = "[";
    const std::size_t end = from + std::min(count, marks_.size() - std::min(from, marks_.size()));
    for (std::size_t i = from; i < end; ++i) {
        const Mark& m = marks_[i];
        if (i > from) out += ',';
        out += "{\"frame\":";
        json::appendUnsigned(out, m.frame);
        out += ",\"ms\":";
        json::appendUnsigned(out, m.ms);
        out += ",\"kind\":\"";
        out += markKindNames[static_cast<std::size_t>(m.kind)];
        out += "\",\"text\":";
        json::appendString(out, text(m));
        out += '}';
    }
    out += ']';
    return out;
}

}  // namespace emu

/*
 * Answers the host game's natives with handlers kept in a table sorted by hash. findNative picks
 * an entry, and its handler decodes the call's slots by position and acts on the Host. Text takes
 * several calls that share state in the Host: style natives fill textStyle(), a begin opens
 * textCommand(), text_add_string appends to it, and text_draw or line_count closes it and resets
 * the style. Calls out of that order are reported through host.fault.
 */
#include "natives.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host.h"

namespace emu {

namespace {

// ---- screen and text

void screenSize(Host& host, const Call& call) {
    *call.out(0) = host.drawing().width;
    *call.out(1) = host.drawing().height;
}

void textFont(Host& host, const Call& call) {
    host.textStyle().font = call.i(0);
}
// The scale is the second argument; the first is part of the signature but is not read.
void textScale(Host& host, const Call& call) {
    host.textStyle().scale = call.f(1);
}
void textColour(Host& host, const Call& call) {
    host.textStyle().colour = Rgba{call.i(0), call.i(1), call.i(2), call.i(3)};
}
void textCentre(Host& host, const Call& call) {
    host.textStyle().centre = call.i(0) != 0;
}
void textShadow(Host& host, const Call& call) {
    for (std::size_t n = 0; n < 5; ++n)
        host.textStyle().shadow[n] = call.i(n);
}
void textEdge(Host& host, const Call& call) {
    for (std::size_t n = 0; n < 5; ++n)
        host.textStyle().edge[n] = call.i(n);
}

// Records the kind so that endText can tell a drawing from a measurement. The old string is
// cleared here because endText leaves it in place.
void beginText(Host& host, TextCommand::Kind kind, const Call& call) {
    TextCommand& command = host.textCommand();
    if (command.kind != TextCommand::Kind::none) host.fault("a text was begun inside another");
    command.kind = kind;
    command.text.clear();
    // The string_view makes this compare characters; two plain pointers would compare addresses.
    if (std::string_view(call.s(0)) != "STRING") host.fault("a text of an unknown form was begun");
}

void textBegin(Host& host, const Call& call) {
    beginText(host, TextCommand::Kind::draw, call);
}
void lineCountBegin(Host& host, const Call& call) {
    beginText(host, TextCommand::Kind::lineCount, call);
}

void textAddString(Host& host, const Call& call) {
    if (host.textCommand().kind == TextCommand::Kind::none)
        host.fault("a string was added to no text");
    // Appending lets one text be built from several calls: "ab" and then "cd" draws "abcd".
    host.textCommand().text += call.s(0);
}

// The host game forgets the text settings once a text is drawn or measured.
bool endText(Host& host, TextCommand::Kind kind, const char* what) {
    // The kind is compared before it is reset. The reset happens on a mismatch too, so a
    // line_count after text_begin still closes the command.
    TextCommand& command = host.textCommand();
    const bool begun = command.kind == kind;
    if (!begun) host.fault(std::string(what) + " without its begin");
    command.kind = TextCommand::Kind::none;
    return begun;
}

void textDraw(Host& host, const Call& call) {
    if (endText(host, TextCommand::Kind::draw, "text_draw")) {
        // The style and string are copied into the new Draw, so the reset below and the next begin
        // don't alter what was recorded.
        Draw& d = host.drawing().draws.emplace_back(Draw{Draw::Kind::text, {}, {}});
        d.text.style = host.textStyle();
        d.text.x = call.f(0);
        d.text.y = call.f(1);
        d.text.text = host.textCommand().text;
    }
    host.textStyle() = TextStyle{};
}

// Every text the menus draw fits on one line.
void lineCount(Host& host, const Call& call) {
    // Without a matching begin no result is written, and the caller reads the 0 the storage was
    // cleared to.
    if (endText(host, TextCommand::Kind::lineCount, "line_count")) call.returns(std::int32_t{1});
    host.textStyle() = TextStyle{};
}

// The height of one line of text as a fraction of the screen: 0.05 at scale 1, linear in the
// scale, so a scale-0.35 line is 12.6 pixels high on a 720-line screen.
void charHeight(Host& /*host*/, const Call& call) {
    call.returns(0.05f * call.f(0));
}

void drawRect(Host& host, const Call& call) {
    Draw& d = host.drawing().draws.emplace_back(Draw{Draw::Kind::rect, {}, {}});
    // The first four are fractions of the screen, with x and y at the rectangle's centre, as
    // paintScreen reads them.
    d.rect = RectDraw{call.f(0), call.f(1), call.f(2), call.f(3),
                      Rgba{call.i(4), call.i(5), call.i(6), call.i(7)}};
}

// Does nothing, but its table entry lets findNative know the hash.
void frontendSound(Host& /*host*/, const Call& /*call*/) {}

// ---- peds and groups

// Deleting writes 0 back through the address; a handle the world doesn't know is left alone.
void pedDelete(Host& host, const Call& call) {
    std::int32_t* handle = call.out(0);
    if (host.world().peds.erase(*handle) != 0) *handle = 0;
}

void groupDismiss(Host& host, const Call& call) {
    const std::int32_t group = call.i(0);
    // Peds outside a group already hold 0, the value the loop would write.
    if (group == 0) return;
    for (auto& [handle, ped] : host.world().peds)
        if (ped.group == group) ped.group = 0;
}

// Built at compile time, so the entries can be listed by topic and still be in hash order when the
// program starts.
constexpr auto table = [] {
    std::array natives{
        NativeInfo{0x888D57E407E63624, "screen_size", "oo", 'n', screenSize},
        NativeInfo{0x66E0276CC5F6B9DA, "text_font", "i", 'n', textFont},
        NativeInfo{0x07C837F9A01C34C9, "text_scale", "ff", 'n', textScale},
        NativeInfo{0xBE6B23FFA53FB442, "text_colour", "iiii", 'n', textColour},
        NativeInfo{0xC02F4DBFB51D988B, "text_centre", "i", 'n', textCentre},
        NativeInfo{0x465C84BC39F1C351, "text_shadow", "iiiii", 'n', textShadow},
        NativeInfo{0x441603240D202FA6, "text_edge", "iiiii", 'n', textEdge},
        NativeInfo{0x25FBB336DF1804CB, "text_begin", "s", 'n', textBegin},
        NativeInfo{0x6C188BE134E074AA, "text_add_string", "s", 'n', textAddString},
        NativeInfo{0xCD015E5BB0D96A57, "text_draw", "ff", 'n', textDraw},
        NativeInfo{0x521FB041D93DD0E4, "line_count_begin", "s", 'n', lineCountBegin},
        NativeInfo{0x9040DFB09BE75706, "line_count", "ff", 'i', lineCount},
        NativeInfo{0xDB88A37483346780, "char_height", "fi", 'f', charHeight},
        NativeInfo{0x3A618A217E5154F0, "draw_rect", "ffffiiii", 'n', drawRect},
        NativeInfo{0x67C540AA08E4A6F5, "frontend_sound", "issi", 'n', frontendSound},
        NativeInfo{0x9614299DCB53E54B, "ped_delete", "o", 'n', pedDelete},
        NativeInfo{0x8EB2F69076AF7053, "group_dismiss", "i", 'n', groupDismiss},
    };
    // findNative's binary search depends on this order.
    std::sort(natives.begin(), natives.end(),
              [](const NativeInfo& a, const NativeInfo& b) { return a.hash < b.hash; });
    return natives;
}();

}  // namespace

std::span<const NativeInfo> nativeTable() {
    return table;
}

const NativeInfo* findNative(std::uint64_t hash) {
    // Finds the first entry whose hash is not below the one sought. For an unknown hash that is a
    // larger neighbour or the end, so both are ruled out below, the end first because it can't be
    // dereferenced.
    const auto at =
        std::lower_bound(table.begin(), table.end(), hash,
                         [](const NativeInfo& n, std::uint64_t h) { return n.hash < h; });
    return at != table.end() && at->hash == hash ? &*at : nullptr;
}

}  // namespace emu

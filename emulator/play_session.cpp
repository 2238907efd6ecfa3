#include "play_session.h"

#include <set>
#include <string_view>

namespace emu {

namespace {

// The natives that draw: every frame makes them again, and the game screen shows what they did.
bool draws(std::string_view name) {
    static const std::set<std::string_view> drawing = {
        "screen_size", "text_font",   "text_scale",       "text_colour",     "text_centre",
        "text_shadow", "text_edge",   "text_begin",       "text_add_string", "text_draw",
        "line_count",  "char_height", "line_count_begin", "draw_rect",
    };
    return drawing.count(name) != 0;
}

}  // namespace

void PlaySession::report(std::int32_t vk) {
    if (held_.report(vk, host_.elapsed())) host_.keyAt(host_.elapsed(), vk, true);
}

void PlaySession::runFrame() {
    for (const std::int32_t vk : held_.lapse(host_.elapsed()))
        host_.keyAt(host_.elapsed(), vk, false);
    host_.runFrame();

    frameCalls_ = frameDrawing_ = 0;
    for (const Event& e : host_.events()) {
        if (e.kind == EventKind::fault) keep("fault: " + e.what);
        if (e.kind != EventKind::native) continue;
        ++frameCalls_;
        const std::string_view name = e.name();
        if (name == "ped_create") current_ = e.resultInt();
        // the delete writes 0 back through the address of the handle it was given
        if (name == "ped_delete" && !e.args.empty() && e.args[0].outBefore == current_ &&
            e.args[0].outAfter == 0)
            current_ = 0;
        if (draws(name)) {
            ++frameDrawing_;
            continue;
        }
        keep("frame " + std::to_string(e.frame) + "  " + callText(e));
    }
    host_.clearEvents();
}

void PlaySession::keep(std::string line) {
    calls_.push_back(std::move(line));
    if (calls_.size() > keptCalls) calls_.pop_front();
}

}  // namespace emu

/*
 * Keeps events past the moment they happen: recording copies the borrowed texts and slots of a
 * view into storage of its own, and a stored event can be laid out again as a view.
 */
#include "host/event_log.h"

#include <algorithm>

namespace emu {

void EventLog::record(const EventView& v) {
    Event& e = events_.emplace_back();
    e.kind = v.kind;
    e.frame = v.frame;
    e.tick = v.tick;
    e.vk = v.vk;
    e.down = v.down;
    e.ms = v.ms;
    e.what = v.what;
    if (const NativeCall* c = v.call) {
        e.hash = c->hash;
        e.native = c->native;
        e.result = c->result;
        e.args.resize(c->count);
        for (std::size_t n = 0; n < c->count; ++n) {
            Arg& arg = e.args[n];
            arg.slot = c->slots[n];
            // An unknown native has kind '?' for every slot, so only its raw slots are kept.
            if (c->kind(n) == 's') arg.text = c->texts[n];
            if (c->kind(n) == 'o') {
                arg.outBefore = c->outBefore[n];
                arg.outAfter = c->outAfter[n];
            }
        }
    }
}

// The pointers lead into events_, so a later record or clear can leave them dangling.
std::vector<const Event*> EventLog::natives() const {
    std::vector<const Event*> out;
    for (const Event& e : events_)
        if (e.kind == EventKind::native) out.push_back(&e);
    return out;
}

EventView Event::view(NativeCall& call) const {
    EventView v;
    v.kind = kind;
    v.frame = frame;
    v.tick = tick;
    v.vk = vk;
    v.down = down;
    v.ms = ms;
    v.what = what;
    if (kind == EventKind::native) {
        call.hash = hash;
        call.native = native;
        call.result = result;
        // The arrays of a NativeCall hold 32 slots, so arguments past those are left out of the
        // view.
        call.count = std::min(args.size(), NativeCall::maxSlots);
        call.textBytes = 0;
        for (std::size_t n = 0; n < call.count; ++n) {
            call.slots[n] = args[n].slot;
            call.texts[n] = args[n].text;
            call.textBytes += args[n].text.size();
            call.outBefore[n] = args[n].outBefore;
            call.outAfter[n] = args[n].outAfter;
        }
        v.call = &call;
    }
    return v;
}

}  // namespace emu

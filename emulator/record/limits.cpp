/*
 * Turns the limits table into text: limitsJson pairs each raw value with the sentence from
 * refusal, which gets its figure from limitValue.
 */
#include "record/limits.h"

#include "record/json.h"

namespace emu {

std::string limitValue(const Limit& limit) {
    const std::uint64_t v = limit.value;
    switch (limit.unit) {
        case Limit::Unit::bytes:
            // Megabytes are tried first, since a whole number of them is also whole in KB: 64 <<
            // 20 gives "64 MB", while 512 << 10 leaves a remainder here and gives "512 KB".
            if (v % (1u << 20) == 0) return std::to_string(v >> 20) + " MB";
            if (v % (1u << 10) == 0) return std::to_string(v >> 10) + " KB";
            return std::to_string(v) + " bytes";
        case Limit::Unit::ms:
            return std::to_string(v) + " ms";
        case Limit::Unit::count:
            break;
    }
    return std::to_string(v);
}

std::string refusal(const Limit& limit) {
    std::string out(limit.refusal);
    const std::size_t at = out.find("{}");
    // Only the first {} is filled in; a refusal without one comes back unchanged.
    return at == std::string::npos ? out : out.replace(at, 2, limitValue(limit));
}

std::string limitsJson() {
    std::string out = "{";
    for (const Limit* limit : limits::all) {
        // Past the opening brace, a longer string means an entry is already written.
        if (out.size() > 1) out += ',';
        json::appendString(out, limit->name);
        out += ":{\"value\":";
        json::appendUnsigned(out, limit->value);
        out += ",\"refusal\":";
        json::appendString(out, refusal(*limit));
        out += '}';
    }
    out += '}';
    return out;
}

}  // namespace emu

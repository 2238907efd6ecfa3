// A word from the outside, quoted in an error message. It goes to a terminal, so control bytes,
// bytes that aren't UTF-8 and characters that show nothing are written as \xNN escapes, and a
// word of any length is cut to a readable one: a NUL can't end the message early, an escape
// sequence can't reach the terminal, a byte-order mark can't hide in a word, and a 50 MB bad word
// isn't echoed whole. A line of JSON from the outside is shown on a terminal the same way, its
// escapes those of JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hex.h"

namespace emu {

inline constexpr std::size_t quotedLength = 60;  // bytes of a word shown before it is cut

// Characters that take no room and show nothing, but change what is around them: the zero-width
// spaces and joiners, the marks and overrides of text direction, the byte-order mark.
inline bool invisible(std::uint32_t code) {
    return (code >= 0x200b && code <= 0x200f) || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2060 && code <= 0x2064) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0xfeff;
}

// The character that starts `text`, as UTF-8: its length in bytes and its code point; a length
// of 0 when the bytes there aren't UTF-8 (a stray or missing continuation byte, an overlong form,
// a surrogate, past U+10FFFF).
struct Utf8Character {
    std::size_t length;
    std::uint32_t code;
};
inline Utf8Character utf8At(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {1, lead};
    std::size_t length = 0;
    std::uint32_t code = 0;
    if ((lead & 0xe0) == 0xc0) {
        length = 2, code = lead & 0x1fu;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, code = lead & 0x0fu;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, code = lead & 0x07u;
    } else {
        return {0, 0};
    }
    if (text.size() < length) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return {0, 0};
        code = (code << 6) | (byte(i) & 0x3fu);
    }
    constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid =
        code >= least[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return valid ? Utf8Character{length, code} : Utf8Character{0, 0};
}

// Whether `code` shows as itself: not a control character (C0, DEL or C1), nor an invisible one.
inline bool printableCode(std::uint32_t code) {
    return code >= 0x20 && code != 0x7f && !(code >= 0x80 && code < 0xa0) && !invisible(code);
}

// The length of the UTF-8 sequence of a printable character that starts `text`, or 0 when it
// starts with a control character (C0, DEL or C1), an invisible one, or bytes that aren't UTF-8.
inline std::size_t printableAt(std::string_view text) {
    const Utf8Character c = utf8At(text);
    return c.length > 0 && printableCode(c.code) ? c.length : 0;
}

// `text` with every byte that isn't printable UTF-8 written as \xNN.
inline std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = printableAt(text);
        if (length > 0) {
            out.append(text.substr(0, length));
        } else {
            char hex[2];
            writeHex(hex, static_cast<unsigned char>(text[0]), 2, false);
            out += "\\x";
            out.append(hex, 2);
            length = 1;
        }
        text.remove_prefix(length);
    }
    return out;
}

// `text` as a JSON string writes it, for a line of JSON shown on a terminal: a printable
// character as it is, any other as \uXXXX (\u001b, \u202e), and a byte that isn't UTF-8 as
// \u00XX (\u00ff), the way this project's JSON writer writes every byte outside ASCII.
inline std::string escapedAsJson(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Character c = utf8At(text);
        if (c.length > 0 && printableCode(c.code)) {
            out.append(text.substr(0, c.length));
        } else {
            char hex[4];
            writeHex(hex, c.length > 0 ? c.code : static_cast<unsigned char>(text[0]), 4, false);
            out += "\\u";
            out.append(hex, 4);
        }
        text.remove_prefix(c.length > 0 ? c.length : 1);
    }
    return out;
}

// 'word', printable, and cut after quotedLength bytes with the whole length said:
// 'aaaa...' (50000000 bytes).
inline std::string quotedWord(std::string_view word) {
    // appended piece by piece: GCC 12 warns falsely of a literal joined to a string (-Wrestrict)
    std::string out(1, '\'');
    if (word.size() <= quotedLength) {
        out += printable(word);
        out += '\'';
        return out;
    }
    std::size_t cut = quotedLength;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xc0) == 0x80)
        --cut;  // not inside a character
    out += printable(word.substr(0, cut));
    out += "...' (";
    out += std::to_string(word.size());
    out += " bytes)";
    return out;
}

}  // namespace emu

#include "base/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// {fmt} gives the shortest digits (its Dragonbox, header-only) and fast_float reads decimals
#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace emu {

namespace {

// A literal's characters, without its NUL.
template <std::size_t size>
char* copy(char* out, const char (&text)[size]) {
    return std::copy(text, text + size - 1, out);
}

// A finite, positive `value`, laid out as std::to_chars lays out its shortest digits.
char* writeMagnitude(char* out, float value) {
    // value = digits × 10^exponent, with no trailing zero in digits
    const auto decimal = fmt::detail::dragonbox::to_decimal(value);
    char digits[10];
    const int length = static_cast<int>(
        std::to_chars(digits, digits + sizeof digits, decimal.significand).ptr - digits);
    const int exponent = decimal.exponent;
    const int scientific = exponent + length - 1;  // value = d.ddd × 10^scientific

    // fixed as 1200, 1.25 or 0.0125; exponent notation as 1.2e+03, 1.25e+00 or 1.25e-02, whose
    // exponent has two digits for every float; fixed wins a tie
    const int fixedLength = exponent >= 0     ? length + exponent
                            : scientific >= 0 ? length + 1
                                              : length + 1 - scientific;
    const int exponentLength = length + (length > 1 ? 1 : 0) + 4;

    if (fixedLength <= exponentLength) {
        // a whole number as the exact integer it is, which has as many digits: the padding zeros
        // of the shortest form would be further from the value
        if (exponent >= 0)
            return std::to_chars(out, out + 20, static_cast<std::uint64_t>(value)).ptr;
        if (scientific >= 0) {
            const int whole = scientific + 1;
            out = std::copy(digits, digits + whole, out);
            *out++ = '.';
            return std::copy(digits + whole, digits + length, out);
        }
        out = copy(out, "0.");
        for (int i = 1; i < -scientific; ++i)
            *out++ = '0';
        return std::copy(digits, digits + length, out);
    }

    *out++ = digits[0];
    if (length > 1) {
        *out++ = '.';
        out = std::copy(digits + 1, digits + length, out);
    }
    *out++ = 'e';
    *out++ = scientific < 0 ? '-' : '+';
    const int magnitude = scientific < 0 ? -scientific : scientific;
    *out++ = static_cast<char>('0' + magnitude / 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

// Whether a text that fast_float read as `value` holds a number the float range can't: it
// rounds those to an infinity or a zero, where std::from_chars calls them out of range.
bool outOfRange(const char* first, const char* last, float value) {
    if (*first == '-') ++first;
    const bool number = *first != 'i' && *first != 'I';  // "inf" and "infinity" aren't numbers
    if (std::isinf(value)) return number;
    if (value != 0) return false;
    for (const char* p = first; p != last && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '1' && *p <= '9') return true;  // non-zero digits that came out zero
    return false;
}

}  // namespace

std::to_chars_result floatToChars(char* first, char* last, float value) {
    char text[floatTextMax];
    char* end = text;
    if (std::signbit(value)) *end++ = '-';
    if (std::isnan(value))
        end = copy(end, "nan");
    else if (std::isinf(value))
        end = copy(end, "inf");
    else if (value == 0)
        *end++ = '0';
    else
        end = writeMagnitude(end, std::fabs(value));

    const auto size = end - text;
    if (last - first < size) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(size));
    return {first + size, std::errc()};
}

void appendFloatText(std::string& out, float value) {
    char text[floatTextMax];
    out.append(text, floatToChars(text, text + sizeof text, value).ptr);
}

std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    float read = 0;
    const auto [end, error] = fast_float::from_chars(first, last, read);
    if (error != std::errc()) return {end, error};
    if (outOfRange(first, end, read)) return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

std::string floatRange() {
    std::string text = "a float's magnitude is 0 or ";
    appendFloatText(text, std::numeric_limits<float>::denorm_min());
    text += " to ";
    appendFloatText(text, std::numeric_limits<float>::max());
    return text;
}

}  // namespace emu

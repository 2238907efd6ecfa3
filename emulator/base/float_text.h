// Floats as text and back, the same bytes on every build. std::to_chars and std::from_chars for
// floating point are missing from some standard libraries (emscripten's libc++ among them), so
// these stand in for them everywhere and answer exactly as they do with libstdc++.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>

namespace emu {

// The longest text floatToChars writes: a sign, nine digits, a point and "e-38".
inline constexpr std::size_t floatTextMax = 15;

// Writes `value` into [first, last) as std::to_chars(first, last, value) does: the fewest
// significant digits that read back as `value` (the nearest such text when several are as
// short), in fixed notation unless exponent notation is shorter ("1e+10", "1.5e-07", "-0.001").
// A whole number in fixed notation is written exactly: 240823472, not 240823470. Zeros keep
// their sign ("-0"), and the non-finite values are written "inf", "-inf", "nan" and "-nan", as
// std::to_chars writes them; a caller whose format has no such words (JSON) must look first.
// When the text does not fit, returns {last, std::errc::value_too_large}, and the range holds
// nothing of use.
std::to_chars_result floatToChars(char* first, char* last, float value);

// Appends the text floatToChars writes to `out`.
void appendFloatText(std::string& out, float value);

// Reads a float from the start of [first, last) as std::from_chars(first, last, value) does:
// an optional '-', then a decimal number with an optional exponent, "inf", "infinity" or "nan"
// (any case, "nan" with an optional parenthesised payload), rounded to nearest. No leading
// space and no '+'. `ptr` is the end of the longest match. With no match: invalid_argument,
// `ptr` is `first`. A number too large or too small for a float to hold other than as an
// infinity or zero: result_out_of_range, `ptr` past the number. Either way `value` is left as it
// was.
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);

// What floatFromChars reads without calling it out of range, as an error tells it: "a float's
// magnitude is 0 or 1e-45 to 3.4028235e+38".
std::string floatRange();

}  // namespace emu

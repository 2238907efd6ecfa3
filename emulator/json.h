// Pieces of JSON for the trace and the world: numbers by std::to_chars, so that every build
// writes the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace emu::json {

void appendInt(std::string& out, long long v);
void appendUnsigned(std::string& out, unsigned long long v);
// Shortest round-trip form; JSON has no non-finite numbers, so those become strings.
void appendFloat(std::string& out, float v);
// Quoted, with quotes, backslashes and everything outside printable ASCII escaped.
void appendString(std::string& out, const std::string& s);
// `digits` hex digits of `v`, by hand: the C runtimes' printf differ, and the output must not.
void appendHex(std::string& out, std::uint64_t v, int digits, bool upper = true);
// A 32-bit hash as a quoted 0x string of eight hex digits.
void appendHash(std::string& out, std::uint32_t v);

}  // namespace emu::json

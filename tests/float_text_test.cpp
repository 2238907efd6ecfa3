// Floats as text: the writer must give std::to_chars' bytes for every float, and the reader must
// answer as std::from_chars does and read every such text back to the float it came from.
// libstdc++ is the reference, so these run on Linux only.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/float_text.h"
#include "base/hex.h"
#include "base/random.h"

namespace {

float fromBits(std::uint32_t bits) {
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
std::uint32_t bitsOf(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Checks one bit pattern; a family stops reporting after a few failures, each of which names
// its pattern.
class PatternCheck {
  public:
    void operator()(std::uint32_t bits) {
        ++checked;
        const float value = fromBits(bits);
        char expected[64];
        char written[64];
        const auto reference = std::to_chars(expected, expected + sizeof expected, value);
        const auto ours = emu::floatToChars(written, written + sizeof written, value);
        const std::string_view want(expected, static_cast<std::size_t>(reference.ptr - expected));
        const std::string_view got(written, static_cast<std::size_t>(ours.ptr - written));
        if (ours.ec != std::errc() || got != want)
            return fail(bits, "wrote '" + std::string(got) + "', std::to_chars '" +
                                  std::string(want) + "'");

        float read = 0;
        const auto back = emu::floatFromChars(got.data(), got.data() + got.size(), read);
        if (back.ec != std::errc() || back.ptr != got.data() + got.size())
            return fail(bits, "'" + std::string(got) + "' did not read back whole");
        if (std::isnan(value) ? !std::isnan(read) || std::signbit(read) != std::signbit(value)
                              : bitsOf(read) != bits)
            return fail(bits,
                        "'" + std::string(got) + "' read back as " + emu::hexCode(bitsOf(read), 8));
    }

    int checked = 0;

  private:
    void fail(std::uint32_t bits, const std::string& what) {
        if (++failures <= 10) ADD_FAILURE() << emu::hexCode(bits, 8) << ": " << what;
    }

    int failures = 0;
};

// Every pattern from `first` to `last`, and the same patterns negative.
void span(std::uint32_t first, std::uint32_t last, const std::function<void(std::uint32_t)>& f) {
    for (std::uint32_t bits = first;; ++bits) {
        f(bits);
        f(bits | 0x80000000u);
        if (bits == last) break;
    }
}

// `reach` patterns either side of `middle`'s, both signs.
void around(float middle, std::uint32_t reach, const std::function<void(std::uint32_t)>& f) {
    const std::uint32_t bits = bitsOf(middle) & 0x7fffffffu;
    const std::uint32_t low = bits > reach ? bits - reach : 0;
    const std::uint32_t high = bits + reach < 0x7f800000u ? bits + reach : 0x7f7fffffu;
    span(low, high, f);
}

struct Family {
    std::string name;
    std::function<void(const std::function<void(std::uint32_t)>&)> each;
};

void PrintTo(const Family& family, std::ostream* out) {
    *out << family.name;
}

class FloatText : public ::testing::TestWithParam<Family> {};

TEST_P(FloatText, WritesAsToCharsAndReadsBackExactly) {
    PatternCheck check;
    GetParam().each(std::ref(check));
    EXPECT_GT(check.checked, 0);
}

// Four seeded walks of a million random patterns each, then every family where the layout
// turns: the digits' length, the choice between fixed and exponent notation, whole numbers
// written exactly, the ends of the range.
std::vector<Family> families() {
    std::vector<Family> out;
    for (const std::uint32_t seed : {20261213u, 1u, 0x9e3779b9u, 0xdeadbeefu}) {
        out.push_back({"Walk" + std::to_string(seed), [seed](const auto& f) {
                           emu::Random random{seed};
                           for (int i = 0; i < 1'000'000; ++i)
                               f(random.next());
                       }});
    }
    out.push_back({"ZerosInfinitiesAndNaNs", [](const auto& f) {
                       span(0, 0, f);
                       span(0x7f800000u, 0x7f800010u, f);  // the infinity, then signalling NaNs
                       span(0x7fbffff0u, 0x7fc00010u, f);  // quiet from 0x7fc00000
                       span(0x7ffffff0u, 0x7fffffffu, f);
                   }});
    out.push_back({"SmallestSubnormals", [](const auto& f) { span(1, 0x20000, f); }});
    out.push_back({"SubnormalsStrided", [](const auto& f) {
                       for (std::uint32_t bits = 1; bits < 0x00800000u; bits += 61)
                           span(bits, bits, f);
                   }});
    out.push_back({"LargestSubnormalsAndSmallestNormals",
                   [](const auto& f) { around(std::numeric_limits<float>::min(), 0x20000, f); }});
    out.push_back({"LargestNormals",
                   [](const auto& f) { around(std::numeric_limits<float>::max(), 0x20000, f); }});
    out.push_back({"PowersOfTwoAndNeighbours", [](const auto& f) {
                       for (int e = -149; e <= 127; ++e)
                           around(std::ldexp(1.0f, e), 3, f);
                   }});
    out.push_back({"PowersOfTenAndNeighbours", [](const auto& f) {
                       for (int e = -45; e <= 38; ++e)
                           around(std::strtof(("1e" + std::to_string(e)).c_str(), nullptr), 64, f);
                   }});
    out.push_back({"IntegersAround2To24", [](const auto& f) { around(16777216.0f, 0x40000, f); }});
    out.push_back({"WholeNumbersTo1e16", [](const auto& f) {
                       // every float from 2^24 to 1e16 is a whole number; fixed notation gives
                       // way to exponent notation in this range, by the digits' length
                       for (std::uint32_t bits = bitsOf(16777216.0f); bits <= bitsOf(1e16f);
                            bits += 199)
                           span(bits, bits, f);
                   }});
    out.push_back({"NearOne", [](const auto& f) { around(1.0f, 0x20000, f); }});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Families, FloatText, ::testing::ValuesIn(families()),
                         [](const auto& param) { return param.param.name; });

// The reader against std::from_chars on texts that are not the writer's: what it accepts, where
// it stops, and what it calls out of range, with `value` left alone on every error.
TEST(FloatFromChars, AnswersAsFromCharsDoes) {
    const std::string texts[] = {
        "", "-", "+1", " 1", ".", ".5", "5.", "-.5e1", "1e", "1e+", "1e-x", "1E5", "1.5e+3x",
        "123abc", "0x1p3", "0", "-0", "0e999", "0.000e-999", "000000000000000000000000001", "inf",
        "-INF", "Infinity", "infinit", "infinityx", "nan", "-nan", "NaN(abc_1)", "nan(", "nan(a-b)",
        "nanx",
        // the ends of the range: overflow, the largest float, and around the smallest subnormal
        "1e39", "-1e39", "3.4028236e38", "3.4028235e38", "340282356779733661637539395458142568448",
        "1e-46", "-1e-46", "7e-46", "7.1e-46", "8e-46", "1e-45", "1e-999999", "1e999999",
        // ties broken beyond the 19 digits fast paths hold
        "1.000000059604644775390625", "1.00000005960464477539062500000000001",
        "1.00000005960464477539062499999999999", "16777217", "16777217.000000000000000000001",
        "0.1", "3.14159265358979323846264338327950288419716939937510"};
    for (const std::string& text : texts) {
        SCOPED_TRACE("'" + text + "'");
        const char* const first = text.data();
        const char* const last = text.data() + text.size();
        float want = 42.0f;
        float got = 42.0f;
        const auto reference = std::from_chars(first, last, want);
        const auto ours = emu::floatFromChars(first, last, got);
        EXPECT_EQ(ours.ptr - first, reference.ptr - first);
        EXPECT_EQ(static_cast<int>(ours.ec), static_cast<int>(reference.ec));
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got));
            EXPECT_EQ(std::signbit(got), std::signbit(want));
        } else {
            EXPECT_EQ(bitsOf(got), bitsOf(want)) << got << " against " << want;
        }
    }
}

// A range too short: value_too_large and `last`, as std::to_chars answers; a long enough one
// takes the text whole.
TEST(FloatToChars, ARangeTooShortIsValueTooLarge) {
    for (const float value : {-1.17549435e-38f, 240823472.0f, -0.0f, -INFINITY}) {
        char buffer[32];
        const std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        for (std::size_t size = 0; size <= text.size(); ++size) {
            SCOPED_TRACE(text + " in " + std::to_string(size));
            char written[32];
            const auto ours = emu::floatToChars(written, written + size, value);
            const auto reference = std::to_chars(buffer, buffer + size, value);
            EXPECT_EQ(ours.ptr - written, reference.ptr - buffer);
            EXPECT_EQ(static_cast<int>(ours.ec), static_cast<int>(reference.ec));
            if (size == text.size()) {
                EXPECT_EQ(std::string(written, ours.ptr), text);
            }
        }
    }
    std::string out = "x=";
    emu::appendFloatText(out, -1.17549435e-38f);
    EXPECT_EQ(out, "x=-1.1754944e-38");
}

}  // namespace

/*
 * Feeds the same numbers and texts to the fallback conversions and to the standard library and
 * requires equal results. Printing is covered for the shortest form of floats and doubles and for
 * a given number of digits, parsing for valid, malformed and out-of-range text. Hand-picked values
 * come first, then sweeps over bit patterns, which reach values that are hard to write as
 * decimals.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/CharConvCompat.h"

// The browser build prints numbers through the fallback; saved records and level hashes
// agree between builds only if it writes exactly what the desktop's std::to_chars writes.
namespace {
namespace fb = engine::charconv_fallback;

template <typename T>
std::string Native(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end of the text comes from the returned pointer.
    return std::string(buf, r.ptr);
}

template <typename T>
std::string Fallback(T v) {
    char buf[64];
    auto r = fb::ShortestText(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

float FloatFromBits(uint32_t bits) {
    float f;
    // Copies the bits unchanged, where a cast would convert the number: bits 1 become the smallest
    // subnormal, not 1.0f.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double DoubleFromBits(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

TEST(CharConvCompat, ShortestFloatMatchesTheStandardLibrary) {
    const std::vector<float> table = {
        0.0f,  -0.0f,       0.1f,       1.0f,          -2.5f,          100.0f,     1e20f,         123456.0f,
        1e-4f, 0.001f,      1234567.0f, 3.4028235e38f, 1.1754944e-38f, 1e-45f,     7.038531e-26f, 16.0f,
        0.3f,  2.0f / 3.0f, 1e7f,       1e8f,          65536.0f,       8388608.0f, 0.015625f};
    for (float f : table) EXPECT_EQ(Fallback(f), Native(f)) << Native(f);
    // A sweep over the whole range of bit patterns, both signs, including subnormals and
    // the powers of two where the round-trip interval is lopsided.
    for (uint64_t bits = 1; bits < 0x7f800000u; bits += 16411) {
        // The loop stops below 0x7f800000, the pattern of infinity, so each value is finite. The
        // odd step of 16411 varies the low bits too and gives about 130,000 values.
        const float f = FloatFromBits(static_cast<uint32_t>(bits));
        // An assert stops at the first mismatch, where a broken printer would otherwise report
        // thousands.
        ASSERT_EQ(Fallback(f), Native(f)) << "bits " << bits;
        ASSERT_EQ(Fallback(-f), Native(-f)) << "bits " << bits;
    }
    // Exponents 1 to 254 are the normal floats. Low bits 0 give the power of two itself, 1 and 2
    // its next neighbours above, and 0x7fffff the last value before the next power; exponent 127
    // with low bits 0 is 1.0f.
    for (uint32_t exp = 1; exp < 255; ++exp) {
        for (uint32_t low : {0u, 1u, 2u, 0x7fffffu}) {
            const float f = FloatFromBits((exp << 23) | low);
            ASSERT_EQ(Fallback(f), Native(f)) << "exp " << exp << " low " << low;
        }
    }
}

TEST(CharConvCompat, ShortestDoubleMatchesTheStandardLibrary) {
    const std::vector<double> table = {
        0.0,         0.1,  1.0 / 3.0, 1e100, 1e-300, 5e-324, 1.7976931348623157e308,
        123456789.0, 0.1f, 1e21,      1e22,  1e-5,   2.5e-7, 9007199254740993.0};
    for (double d : table) EXPECT_EQ(Fallback(d), Native(d)) << Native(d);
    // A fixed start makes each run test the same values. It must not be zero, since the shifts and
    // xors below would then yield zero forever.
    uint64_t bits = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < 60000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        const double d = DoubleFromBits(bits);
        // Random bits can also form infinities and NaNs, which are left out.
        if (!std::isfinite(d)) continue;
        ASSERT_EQ(Fallback(d), Native(d)) << "bits " << bits;
    }
    for (uint64_t exp = 1; exp < 2047; ++exp) {
        // With all fraction bits zero this is an exact power of two; exponent 1023 gives 1.0.
        const double d = DoubleFromBits(exp << 52);
        ASSERT_EQ(Fallback(d), Native(d)) << "exp " << exp;
    }
}

TEST(CharConvCompat, GeneralWithDigitsMatchesTheStandardLibrary) {
    for (double d : {0.1, 7.038531e-26, 123.456, 1e-10, 1e30, 2.0 / 3.0}) {
        // Seventeen significant digits are enough to identify any double; fewer make the fallback
        // round, as 2/3 at three digits becomes 0.667.
        for (int digits = 1; digits <= 17; ++digits) {
            char a[64], b[64];
            auto ra = std::to_chars(a, a + sizeof a, d, std::chars_format::general, digits);
            auto rb = fb::GeneralText(b, b + sizeof b, d, digits);
            EXPECT_EQ(std::string(b, rb.ptr), std::string(a, ra.ptr)) << d << " digits " << digits;
        }
    }
}

TEST(CharConvCompat, ParsingFollowsFromCharsRules) {
    struct Case {
        const char* text;
        std::errc ec;
        size_t consumed;
    };
    const std::vector<Case> cases = {
        {"1.5", std::errc(), 3},
        {"-0.25", std::errc(), 5},
        {"1e3x", std::errc(), 3},
        {"+1", std::errc::invalid_argument, 0},
        {" 1", std::errc::invalid_argument, 0},
        {"", std::errc::invalid_argument, 0},
        {"abc", std::errc::invalid_argument, 0},
        {"0x10", std::errc(), 1},
        {"1e999", std::errc::result_out_of_range, 5},
        {".5", std::errc(), 2},
        {"inf", std::errc(), 3},
        {"-", std::errc::invalid_argument, 0},
    };
    for (const Case& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        // Neither parser should write on failure, so a start value that no case contains makes a
        // stray write visible.
        double native = -7, ours = -7;
        auto rn = std::from_chars(c.text, end, native);
        auto ro = fb::Parse(c.text, end, ours);
        // Holds the library itself to the table before the fallback is compared with it.
        EXPECT_EQ(rn.ec, c.ec) << c.text;
        EXPECT_EQ(ro.ec, rn.ec) << c.text;
        // Both must stop at the same character, for "1e3x" before the x.
        EXPECT_EQ(static_cast<size_t>(ro.ptr - c.text), static_cast<size_t>(rn.ptr - c.text)) << c.text;
        if (rn.ec == std::errc()) {
            EXPECT_EQ(ours, native) << c.text;
        }
        float nf = -7, of = -7;
        std::from_chars(c.text, end, nf);
        fb::Parse(c.text, end, of);
        // Compared after failures as well: both must then still hold -7.
        EXPECT_EQ(of, nf) << c.text;
    }
}

}  // namespace

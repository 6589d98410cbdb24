/*
 * Runs tables of inputs with exact expected results through the display formats, the general
 * format, the saturating integer arithmetic and the integer parser of model/Numbers.h. Each test
 * walks its own local table, so the tests share no state and may run in any order. The tables
 * mostly sit on boundaries: the last value before a suffix changes, the limits of an integer type,
 * NaN and infinity. A failed row in the loops prints its input, which is how to find it in the
 * table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Numbers.h"

namespace bm {
namespace {

// One row for FormatNum or FormatStat. With withSign set, zero and positive numbers get a plus;
// negative numbers carry their minus either way.
struct FormatCase {
    float num;
    bool withSign;
    const char* text;
};

// Digits are cut towards minus infinity, so 0.55 gives 0.5 but -0.55 gives -0.6. A larger suffix
// starts once the current unit would pass 9999: 9999000 stays 9999K, 9999999 becomes 9.9M. The cut
// can't work on the exact binary value: 0.7f is stored just below 0.7 and 1e15f as
// 999999986991104, yet they must read 0.7 and 1000T.
TEST(FormatNum, ShortFormsOfTheScreens) {
    const FormatCase cases[] = {
        {9999, false, "9999"},
        {10000, false, "10K"},
        {12345, false, "12.3K"},
        {99999, false, "99.9K"},
        {123456789.0f, false, "123.4M"},
        {9999000, false, "9999K"},
        {9999999.0f, false, "9.9M"},
        {-15000, true, "-15K"},
        {0.55f, true, "+0.5"},
        {1e15f, false, "1000T"},
        {0, true, "+0"},
        {0, false, "0"},
        {-0.55f, false, "-0.6"},
        {13.8f, false, "13.8"},
        {0.7f, false, "0.7"},
        {2.0f, true, "+2"},
        {1.5e9f, false, "1500M"},  // four digits stay in front of the suffix
        {1.5e10f, false, "15B"},
        {1e20f, false, "100000000T"},  // no suffix beyond T: the number grows in front of it
        {-9999, false, "-9999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNum(c.num, c.withSign), c.text) << c.num << " sign " << c.withSign;
}

// FormatStat must absorb the small error of float arithmetic before it cuts, without turning into
// ordinary rounding: 10.5999994 reads 10.6, while 10.59 still reads 10.5.
TEST(FormatNum, StatsDropSinglePrecisionNoiseFirst) {
    const FormatCase cases[] = {
        {2.0f * 1.05f - 2.0f, true, "+0.1"},  // 0.0999999
        {10.2f + 0.4f, false, "10.6"},        // 10.5999994
        {10.59f, false, "10.5"},              // a real value still rounds down
        {-0.55f, false, "-0.6"},
        {9999999.0f, false, "9.9M"},
        {123456789.0f, false, "123.4M"},
        {0, true, "+0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatStat(c.num, c.withSign), c.text) << c.num;
    EXPECT_EQ(FormatNum(10.2f + 0.4f, false), "10.5") << "the plain format floors what it is given";
}

// Infinity has no exact expected text, only its shape: digits and a closing T, so no "inf", sign
// or point may reach the screen.
TEST(FormatNum, NonFiniteInputStaysReadable) {
    EXPECT_EQ(FormatNum(std::nanf(""), false), "0");
    const std::string inf = FormatNum(std::numeric_limits<float>::infinity(), false);
    EXPECT_EQ(inf.back(), 'T');
    EXPECT_EQ(inf.find_first_not_of("0123456789T"), std::string::npos) << inf;
}

// Seven significant digits are the limit: 1234567 is written out, 1e7 switches to an exponent of
// two digits. Negative zero loses its sign.
TEST(Numbers, GeneralFormatOfItemValues) {
    const struct {
        float v;
        const char* text;
    } cases[] = {{248, "248"},         {13.8f, "13.8"},       {0.7f, "0.7"},
                 {1234567, "1234567"}, {1e7f, "1E+07"},       {-2.5f, "-2.5"},
                 {0.0f, "0"},          {-0.0f, "0"},          {32.0f, "32"}};
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.v), c.text) << c.v;
}

// 2.0000002f is the next float above 2, so even the smallest excess rounds up. 9.3e18 lies just
// above the int64 maximum of about 9.22e18; a plain cast of such a value is undefined in C++, so
// it must be clamped first.
TEST(Numbers, CeilingConversionSaturates) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const struct {
        float in;
        int64_t out;
    } cases[] = {
        {2.0f, 2},          {2.0000002f, 3},   {-2.5f, -2},     {0.0f, 0},
        {1e30f, kMax},      {-1e30f, kMin},    {9.3e18f, kMax}, {std::nanf(""), 0},
        {std::numeric_limits<float>::infinity(), kMax},
    };
    for (const auto& c : cases) EXPECT_EQ(CeilToInt64(c.in), c.out) << c.in;
    EXPECT_EQ(SatAdd(kMax, 1), kMax);
    EXPECT_EQ(SatAdd(kMin, -1), kMin);
    EXPECT_EQ(SatMul(kMax / 2, 10), kMax);
    EXPECT_EQ(SatMul(-(kMax / 2), 10), kMin);
}

// The whole text must be a number, apart from spaces around it: "1x" gives 0, not 1. A value out
// of range also gives 0 and isn't clamped, unlike in CeilToInt64.
TEST(Numbers, SavedIntegersParseLeniently) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"17", 17},      {" 17 ", 17},        {"+5", 5},           {"-5", -5},
        {"", 0},         {"abc", 0},          {"1x", 0},           {"-", 0},
        {"1 2", 0},      {"99999999999", 0},  {"-99999999999999999999999", 0},
        {"2147483647", 2147483647},           {"2147483648", 0},
        {"-2147483648", std::numeric_limits<int32_t>::min()}, {"-2147483649", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace bm

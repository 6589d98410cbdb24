// Number helpers shared by every rule: float-to-integer conversions that saturate instead of
// overflowing (NaN reads as 0), saturating integer steps, and the short number format of
// every screen.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace bm {

// Truncates a float towards zero into an int64, saturating at the int64 limits; NaN gives 0.
inline int64_t TruncToInt64(float v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exactly representable as a float; anything at or above it saturates.
    constexpr float kLimit = 9223372036854775808.0f;
    if (v >= kLimit) return std::numeric_limits<int64_t>::max();
    if (v <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Rounds a float up to a whole number and stores it in an int64 (saturating; NaN gives 0).
// Every "multiply by a factor and round up" rule of the game goes through this.
inline int64_t CeilToInt64(float v) { return TruncToInt64(std::ceil(v)); }

// Rounds a float down to a whole number and stores it in an int64 (saturating; NaN gives 0).
inline int64_t FloorToInt64(float v) { return TruncToInt64(std::floor(v)); }

// Clamps an int64 into the int32 range.
inline int32_t SaturateToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Truncates a float into an int32 (saturating; NaN gives 0).
inline int32_t TruncToInt32(float v) { return SaturateToInt32(TruncToInt64(v)); }

// Rounds a float down into an int32 (saturating; NaN gives 0).
inline int32_t FloorToInt32(float v) { return SaturateToInt32(FloorToInt64(v)); }

// a + b and a * b on int64, saturating at the limits instead of overflowing.
inline int64_t SatAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}
inline int64_t SatMul(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min()
                                    : std::numeric_limits<int64_t>::max();
    return r;
}

// Suffixes of thousands, millions, billions and trillions used by FormatNum.
inline constexpr const char* NUMBER_SUFFIXES[4] = {"K", "M", "B", "T"};

// The short number format of every screen: at most four divisions by 1000 while the number
// has more than four digits, then rounded towards minus infinity to one decimal, shown with
// one decimal only when it is not 0, then "K", "M", "B" or "T". With withSign a "+" goes
// before positive numbers and zero. 12345 gives "12.3K", -15000 with sign "-15K".
std::string FormatNum(float num, bool withSign);
// FormatNum for a stat worked out in single precision (a boost, a sum of item values): the
// noise below a thousandth goes first, so 2 × 1.05 − 2 (0.0999999) shows as 0.1 and
// 10.2 + 0.4 (10.5999994) as 10.6, the values the rules mean.
std::string FormatStat(float num, bool withSign);

// A float in the general number format: the shortest form with up to 7 significant digits
// (248, 13.8, 0.7).
std::string FormatGeneral(float v);

// Parses a decimal integer the way saved texts are read: surrounding white space and a sign
// are accepted; anything unparsable, a number beyond the int32 range included, gives 0.
int32_t ParseInt32(std::string_view text);

}  // namespace bm

#include "model/Numbers.h"

#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace bm {

namespace {

// Writes |v| in fixed notation from its 7 significant digits, rounded half away from zero to
// one decimal; returns the integer digits and the one decimal digit.
void FixedOneDecimal(float v, std::string& intPart, char& decimal) {
    char buf[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // The same text as printf's "%.6e", several times faster (the shop writes thousands of
    // numbers a visit).
    const auto written = std::to_chars(buf, buf + sizeof buf - 1, static_cast<double>(std::fabs(v)),
                                       std::chars_format::scientific, 6);
    *written.ptr = '\0';
#else
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(std::fabs(v)));
#endif
    // buf is "d.dddddde+XX".
    std::string digits;
    digits.push_back(buf[0]);
    digits.append(buf + 2, 6);
    const int exp = std::atoi(buf + 9);
    int point = exp + 1;  // number of integer digits
    if (point <= 0) {
        digits.insert(0, static_cast<size_t>(1 - point), '0');
        point = 1;
    }
    if (point > static_cast<int>(digits.size())) digits.append(point - digits.size(), '0');
    // Keep the integer digits and one decimal; round on the digit after it.
    std::string kept = digits.substr(0, point + 1);
    if (kept.size() < static_cast<size_t>(point + 1)) kept.push_back('0');
    if (static_cast<int>(digits.size()) > point + 1 && digits[point + 1] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0) {
            if (kept[i] == '9') {
                kept[i] = '0';
                --i;
            } else {
                ++kept[i];
                break;
            }
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            ++point;
        }
    }
    intPart = kept.substr(0, point);
    decimal = kept[point];
    const size_t nz = intPart.find_first_not_of('0');
    intPart = (nz == std::string::npos) ? "0" : intPart.substr(nz);
}

}  // namespace

std::string FormatStat(float num, bool withSign) {
    if (std::isfinite(num) && std::fabs(num) < 1e9f) num = float(std::round(double(num) * 1000.0) / 1000.0);
    return FormatNum(num, withSign);
}

std::string FormatNum(float num, bool withSign) {
    // A broken number shows as 0 (NaN) or as the largest float (infinity), never as garbage.
    if (std::isnan(num)) num = 0;
    if (std::isinf(num)) num = num > 0 ? FLT_MAX : -FLT_MAX;
    int k = 0;
    while (k < 4 && std::fabs(num) > 9999.0f) {
        num = num / 1000.0f;
        k += 1;
    }
    num = std::floor(num * 10.0f) / 10.0f;

    std::string intPart;
    char decimal = '0';
    FixedOneDecimal(num, intPart, decimal);
    const bool isZero = intPart == "0" && decimal == '0';

    std::string out;
    if (num < 0 && !isZero) out.push_back('-');
    else if (withSign) out.push_back('+');
    out += intPart;
    if (decimal != '0') {
        out += '.';
        out += decimal;
    }
    if (k > 0) out += NUMBER_SUFFIXES[k - 1];
    return out;
}

std::string FormatGeneral(float v) {
    if (std::isnan(v)) return "NaN";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    std::string s = buf;
    if (s == "-0") s = "0";
    // Exponents are written "1E+07".
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

int32_t ParseInt32(std::string_view text) {
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b])) ++b;
    while (e > b && isSpace(text[e - 1])) --e;
    text = text.substr(b, e - b);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return 0;
    // A number outside the 32-bit range does not parse either: it gives 0, not the nearest end.
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        if (value > int64_t(INT32_MAX) + 1) return 0;
    }
    value = negative ? -value : value;
    return value > INT32_MAX ? 0 : int32_t(value);
}

}  // namespace bm

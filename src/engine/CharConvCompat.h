#pragma once

// Numbers to text and back, the same on every build. Saved records, channel logs and level
// hashes print floats in their shortest round-trip form, so every build must print exactly
// the same characters. The desktop's libstdc++ has std::to_chars and std::from_chars for
// floating point; the web toolchain's libc++ 13 has them for integers only. There the
// fallback below builds the same text from printf's correctly rounded digits. Game code
// calls engine::ToChars / engine::FromChars for floats and doubles; integers go to std.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define HEXWEST_NO_FLOAT_CHARCONV 1
#endif

namespace engine {

namespace charconv_fallback {

// strtod's reading, held to from_chars' rules: no leading space or '+', no hex without
// being asked, and the whole number read or nothing.
template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const bool digitOrDot = p != last && ((*p >= '0' && *p <= '9') || *p == '.');
    const bool word = p != last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
    if (!digitOrDot && !word) return {first, std::errc::invalid_argument};
    if (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = 0;  // from_chars reads the "0" and stops before the "x"
        return {p + 1, std::errc()};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float))
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = static_cast<T>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

// printf's %.*e digits for `precision` significant digits: the digits (no point) and the
// decimal exponent.
template <typename T>
void Digits(T v, int precision, std::string& digits, int& exponent) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
    digits.clear();
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    exponent = std::atoi(p + 1);
}

template <typename T>
bool RoundTrips(const std::string& digits, int exponent, T v) {
    const std::string text = digits + "e" + std::to_string(exponent - static_cast<int>(digits.size()) + 1);
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text.c_str(), nullptr) == v;
    else
        return std::strtod(text.c_str(), nullptr) == v;
}

// One unit in the last digit up or down (digits without sign; may carry into a new digit).
inline void Step(std::string& digits, int& exponent, int direction) {
    int i = static_cast<int>(digits.size()) - 1;
    if (direction > 0) {
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i];
        }
    } else {
        while (i >= 0 && digits[i] == '0') digits[i--] = '9';
        if (i >= 0) --digits[i];
        if (digits[0] == '0') {
            digits.erase(digits.begin());
            digits.push_back('9');
            --exponent;
        }
    }
}

// The fewest significant digits that read back as `v`; of those, the nearest to `v`.
template <typename T>
void Shortest(T v, std::string& digits, int& exponent) {
    constexpr int kMost = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int precision = 1; precision < kMost; ++precision) {
        Digits(v, precision, digits, exponent);
        if (RoundTrips(digits, exponent, v)) break;
        // Next to a power of two the interval that reads back is lopsided, and the nearest
        // candidate can miss while its neighbour on the wide side hits.
        bool found = false;
        for (int direction : {1, -1}) {
            std::string d = digits;
            int e = exponent;
            Step(d, e, direction);
            if (d.size() == static_cast<size_t>(precision) && RoundTrips(d, e, v)) {
                digits = d;
                exponent = e;
                found = true;
                break;
            }
        }
        if (found) break;
        if (precision == kMost - 1) Digits(v, kMost, digits, exponent);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The shortest form as std::to_chars(first, last, v) writes it: plain or scientific,
// whichever is shorter (plain on a tie), exponent with at least two digits.
template <typename T>
std::to_chars_result ShortestText(char* first, char* last, T v) {
    std::string out;
    if (std::isnan(v)) {
        out = std::signbit(v) ? "-nan" : "nan";
    } else if (std::isinf(v)) {
        out = v < 0 ? "-inf" : "inf";
    } else if (v == 0) {
        out = std::signbit(v) ? "-0" : "0";
    } else {
        std::string digits;
        int e = 0;
        Shortest(std::fabs(v), digits, e);
        const int n = static_cast<int>(digits.size());
        std::string sci = digits.substr(0, 1);
        if (n > 1) sci += "." + digits.substr(1);
        const int ae = e < 0 ? -e : e;
        sci += std::string(e < 0 ? "e-" : "e+") + (ae < 10 ? "0" : "") + std::to_string(ae);
        std::string plain;
        if (e >= n - 1) {
            // A whole number in plain form is written out exactly, as printf's %f would,
            // not as its shortest digits padded with zeros (the same length either way).
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(v)));
            plain = whole;
        } else if (e >= 0) {
            plain = digits.substr(0, static_cast<size_t>(e + 1)) + "." +
                    digits.substr(static_cast<size_t>(e + 1));
        } else {
            plain = "0." + std::string(static_cast<size_t>(-e - 1), '0') + digits;
        }
        out = (std::signbit(v) ? "-" : "") + (sci.size() < plain.size() ? sci : plain);
    }
    if (static_cast<size_t>(last - first) < out.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), std::errc()};
}

// std::to_chars(first, last, v, std::chars_format::general, precision): printf's %.*g.
inline std::to_chars_result GeneralText(char* first, char* last, double v, int precision) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (n < 0 || last - first < n) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, std::errc()};
}

}  // namespace charconv_fallback

#ifdef HEXWEST_NO_FLOAT_CHARCONV
inline std::to_chars_result ToChars(char* first, char* last, float v) {
    return charconv_fallback::ShortestText(first, last, v);
}
inline std::to_chars_result ToChars(char* first, char* last, double v) {
    return charconv_fallback::ShortestText(first, last, v);
}
inline std::to_chars_result ToChars(char* first, char* last, double v, std::chars_format, int precision) {
    return charconv_fallback::GeneralText(first, last, v, precision);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& v) {
    return charconv_fallback::Parse(first, last, v);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& v) {
    return charconv_fallback::Parse(first, last, v);
}
#else
inline std::to_chars_result ToChars(char* first, char* last, float v) {
    return std::to_chars(first, last, v);
}
inline std::to_chars_result ToChars(char* first, char* last, double v) {
    return std::to_chars(first, last, v);
}
inline std::to_chars_result ToChars(char* first, char* last, double v, std::chars_format format,
                                    int precision) {
    return std::to_chars(first, last, v, format, precision);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& v) {
    return std::from_chars(first, last, v);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& v) {
    return std::from_chars(first, last, v);
}
#endif

// Integers: every toolchain has these.
template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& v) {
    return std::from_chars(first, last, v);
}

// std::bit_cast for the one use the engine has (libc++ 13 lacks it).
template <typename To, typename From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace engine

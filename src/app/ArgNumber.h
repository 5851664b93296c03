#pragma once

// Numbers from the command line, taken only when the whole text is one number within the
// range the option allows: "12x", "", "-5" for an unsigned option, and values that do not
// fit (which strtol would clamp or a cast would wrap) are all refused.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace app {

inline bool ParseInteger(const char* text, long long min, long long max, long long& out) {
    if (!text || !*text) return false;
    // strtoll takes leading blanks; an option's value has none.
    if (*text == ' ' || *text == '\t') return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (errno == ERANGE || !end || *end != '\0' || end == text) return false;
    if (v < min || v > max) return false;
    out = v;
    return true;
}

// Seeds take the whole unsigned 64-bit range, but never a sign.
inline bool ParseSeed(const char* text, uint64_t& out) {
    if (!text || *text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (errno == ERANGE || !end || *end != '\0') return false;
    out = v;
    return true;
}

inline bool ParseSeconds(const char* text, double min, double max, double& out) {
    if (!text || !*text || *text == ' ' || *text == '\t') return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (errno == ERANGE || !end || *end != '\0' || end == text) return false;
    if (!std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace app

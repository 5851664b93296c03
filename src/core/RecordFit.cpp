/*
 * Compares two JSON trees side by side: what a file gave, and what the record holds after reading
 * it. Covers walks the keys of the given tree and so finds unknown keys and changed values, while
 * Complete walks the keys of the used tree and finds those left out. Both recurse through objects
 * and arrays, extend the path on the way down and stop at the first mismatch.
 */
#include "core/RecordFit.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace game {
namespace {

using engine::ordered_json;

// Enough of a value to recognise it in a log line.
std::string Brief(const ordered_json& value) {
    constexpr std::size_t kMax = 40;
    std::string text = engine::JsonRecord::Dump(value);
    // A 50-byte dump becomes its first 37 bytes and three dots, 40 in all.
    if (text.size() > kMax) text = text.substr(0, kMax - 3) + "...";
    return text;
}

bool SameNumber(const ordered_json& given, const ordered_json& used) {
    if (given == used) return true;
    // Two different integers end here, because as floats they could look equal: 16777217 rounds to
    // 16777216.
    if (!given.is_number_float() && !used.is_number_float()) return false;
    double a = given.get<double>();
    double b = used.get<double>();
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    // Converting a double beyond float's range is undefined, so such values match only by the
    // exact comparison above.
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > kFloatMax || std::fabs(b) > kFloatMax)
        return false;
    // A given 0.3 comes back from a float field as about 0.30000001; narrowed to float, both are
    // the same number.
    return static_cast<float>(a) == static_cast<float>(b);
}

// The constant false lets callers report and return in one statement; a null `out` just drops the
// report.
bool Fail(RecordFit::Mismatch* out, const std::string& path, std::string detail) {
    if (out) {
        out->path = path;
        out->detail = std::move(detail);
    }
    return false;
}

bool CoversAt(const ordered_json& given, const ordered_json& used, const std::string& path,
              RecordFit::Mismatch* out) {
    if (given.is_object() && used.is_object()) {
        for (auto it = given.begin(); it != given.end(); ++it) {
            std::string at = path.empty() ? it.key() : path + "." + it.key();
            auto match = used.find(it.key());
            if (match == used.end()) return Fail(out, at, "is not a field of this record");
            if (!CoversAt(it.value(), *match, at, out)) return false;
        }
        return true;
    }
    // Arrays of different lengths fall through to the plain comparison below, which fails and
    // reports the array as a whole.
    if (given.is_array() && used.is_array() && given.size() == used.size()) {
        for (std::size_t i = 0; i < given.size(); ++i) {
            if (!CoversAt(given[i], used[i], path + "[" + std::to_string(i) + "]", out)) return false;
        }
        return true;
    }
    if (given.is_number() && used.is_number() ? SameNumber(given, used) : given == used) return true;
    return Fail(out, path, "holds " + Brief(given) + ", which does not fit (read as " + Brief(used) + ")");
}

// Looks only for absent keys. Differing values, kinds or array lengths pass here; CoversAt is what
// rejects those.
bool CompleteAt(const ordered_json& given, const ordered_json& used, const std::string& path,
                RecordFit::Mismatch* out) {
    if (given.is_object() && used.is_object()) {
        for (auto it = used.begin(); it != used.end(); ++it) {
            std::string at = path.empty() ? it.key() : path + "." + it.key();
            auto match = given.find(it.key());
            if (match == given.end()) return Fail(out, at, "is missing (every field must be given)");
            if (!CompleteAt(*match, it.value(), at, out)) return false;
        }
        return true;
    }
    if (given.is_array() && used.is_array() && given.size() == used.size()) {
        for (std::size_t i = 0; i < given.size(); ++i) {
            if (!CompleteAt(given[i], used[i], path + "[" + std::to_string(i) + "]", out)) return false;
        }
    }
    return true;
}

}  // namespace

bool RecordFit::Complete(const ordered_json& given, const ordered_json& used, Mismatch* mismatch) {
    return CompleteAt(given, used, "", mismatch);
}

bool RecordFit::Covers(const ordered_json& given, const ordered_json& used, Mismatch* mismatch) {
    return CoversAt(given, used, "", mismatch);
}

}  // namespace game

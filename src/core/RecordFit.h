#pragma once

#include <string>

#include "engine/json/JsonRecord.h"

namespace game {

// Tells whether a record read from JSON kept everything the JSON said. The record readers
// skip unknown keys and keep defaults for values of the wrong type; comparing what was
// given with what the record writes back finds both, so a loader can report a designer's
// typo or keep a copy of a damaged save instead of silently dropping part of it.
class RecordFit {
public:
    struct Mismatch {
        std::string path;    // e.g. "balanceParameters.baseSettings[1].rateOfFire"
        std::string detail;  // e.g. "is not a field of this record"
        std::string Describe() const { return path.empty() ? detail : path + ": " + detail; }
    };

    // True when every key of `given` is a key of `used` with an equal value, at every level
    // (keys missing from `given` are fine: those took their defaults). Numbers compare by
    // value, and as floats when either side is not an integer, since a float field cannot
    // hold every decimal exactly. On false, `mismatch` (if given) says where and what.
    static bool Covers(const engine::ordered_json& given, const engine::ordered_json& used,
                       Mismatch* mismatch = nullptr);

    // True when `given` holds every key that `used` has, at every level (arrays element by
    // element): a designers' file that leaves a field out would otherwise run on a default
    // nobody chose. On false, `mismatch` names the first key missing.
    static bool Complete(const engine::ordered_json& given, const engine::ordered_json& used,
                         Mismatch* mismatch = nullptr);
};

}  // namespace game

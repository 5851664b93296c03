#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace engine {

// The offset path of a shake, added to the value captured when the shake starts.
//
// The path runs through round(vibrato * duration) segments (at least two) whose inner knots
// are random points: knot k heads along +axis for odd k and -axis for even k, tilted away
// from that by up to `randomness` degrees (0: a straight back-and-forth, 180: any direction),
// then scaled per component by `strength` and, with fadeOut, by 1 - k / segments. Between
// knots the offset moves along a smoothstep. The first and last knots are zero, so a shake
// starts and ends exactly on its start value.
//
// A knot depends only on the seed and its index: a seed always gives the same shake, and the
// curve can be evaluated at any time (yoyo loops, Complete) without keeping any state.
class ShakeCurve {
public:
    ShakeCurve() = default;
    ShakeCurve(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut, uint64_t seed);

    // Offset at normalised time t; exactly zero for t <= 0 and t >= 1.
    Vector3 Offset(float t) const;
    int segments() const { return segments_; }

private:
    Vector3 Knot(int k) const;

    Vector3 strength_;
    Vector3 axis_, side_, up_;  // orthonormal frame around the main shake direction
    float cone_ = 0;            // radians
    int segments_ = 2;
    uint64_t seed_ = 0;
    bool fadeOut_ = true;
};

}  // namespace engine

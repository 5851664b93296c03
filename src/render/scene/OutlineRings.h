#pragma once

#include "engine/Math.h"

namespace render {

// The two rings drawn round every figure: a light one outside a dark one, so that whatever
// colour a cell has, one of the two stands at 3:1 or more against it (near white on the
// darkest faction colour, near black on the pale unclaimed ground). Widths are in the
// model's own units; a figure is about two tall.
struct OutlineRings {
    static constexpr float kOuter = 0.16f;
    static constexpr float kInner = 0.08f;
    static constexpr engine::Color kOuterColor{0.97f, 0.97f, 0.94f, 1};
    static constexpr engine::Color kInnerColor{0.06f, 0.06f, 0.08f, 1};
};

}  // namespace render

#pragma once

#include "engine/Math.h"

namespace engine {

// What a control hears about the pointer, in screen pixels (bottom-left origin).
struct PointerEventData {
    Vector2 position{};
    Vector2 pressPosition{};
    // Movement since the previous frame.
    Vector2 delta{};
};

}  // namespace engine

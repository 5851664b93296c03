#pragma once

#include <cstdint>

namespace engine {

enum class LoopType : uint8_t {
    Restart,  // every pass runs from the start value to the end value
    Yoyo,     // odd passes run forward, even passes run back to the start value
};

}  // namespace engine

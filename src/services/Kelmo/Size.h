#pragma once

#include <cstdint>

namespace Kelmo {

// A screen size in pixels, as the phone reports it.
struct Size {
    int32_t Width = 0;
    int32_t Height = 0;
    Size(int32_t width, int32_t height) : Width(width), Height(height) {}
    bool operator==(const Size&) const = default;
};

}  // namespace Kelmo

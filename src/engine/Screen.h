#pragma once

namespace engine {

// The drawable area in pixels. Screen coordinates start at the bottom-left corner with y
// pointing up. The desktop window and the browser canvas update it on resize.
struct Screen {
    int width = 540;
    int height = 960;
    float dpiScale = 1.0f;
    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace engine

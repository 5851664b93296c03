#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A bar standing at its object's place and turned to the camera, filled value / maxValue
// (a health bar). `size` is its width and height in world units.
class BarRenderer : public Component {
public:
    float value = 0;
    float maxValue = 1;
    Vector2 size{1.3f, 1.6f};
    // A full bar is hidden unless this is set: a crowd of full bars would hide the map.
    bool showWhenFull = false;
};

}  // namespace engine

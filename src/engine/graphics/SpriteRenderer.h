#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A named sprite standing in the 3D scene (an icon over a map shape), drawn facing the
// camera at its object's position; `size` is its height in world units.
class SpriteRenderer : public Component {
public:
    // Its world's renderers find it in the world's drawables from waking to destruction.
    void Awake() override;
    void OnDestroy() override;

    std::string sprite;
    Color color = Color::white();
    float size = 1.0f;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/graphics/DrawnRegistry.h"
#include "engine/Math.h"

namespace engine {

// A named sprite standing in the 3D scene (an icon over a map shape), drawn facing the
// camera at its object's position; `size` is its height in world units.
class SpriteRenderer : public Component {
public:
    // Every woken one, of every world, in creation order.
    static DrawnRegistry<SpriteRenderer>& All();
    void Awake() override { All().Add(this); }
    void OnDestroy() override { All().Remove(this); }

    std::string sprite;
    Color color = Color::white();
    float size = 1.0f;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/graphics/DrawnRegistry.h"
#include "engine/Math.h"

namespace engine {

// A short rich-text label standing in the 3D scene (a figure's level on the merge board),
// drawn facing the camera, centred on its object's position; `size` is the height of its
// letters in world units. Markup as the canvas's text takes it.
class WorldLabel : public Component {
public:
    // Every woken one, of every world, in creation order.
    static DrawnRegistry<WorldLabel>& All();
    void Awake() override { All().Add(this); }
    void OnDestroy() override { All().Remove(this); }

    std::string text;
    Color color = Color::white();
    float size = 0.4f;
    bool bold = true;
};

}  // namespace engine

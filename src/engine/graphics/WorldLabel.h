#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A short rich-text label standing in the 3D scene (a figure's level on the merge board),
// drawn facing the camera, centred on its object's position; `size` is the height of its
// letters in world units. Markup as the canvas's text takes it.
class WorldLabel : public Component {
public:
    // Its world's renderers find it in the world's drawables from waking to destruction.
    void Awake() override;
    void OnDestroy() override;

    std::string text;
    Color color = Color::white();
    float size = 0.4f;
    bool bold = true;
};

}  // namespace engine

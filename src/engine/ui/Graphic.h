#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Something the canvas draws. A graphic that is a raycast target catches the pointer for
// itself and the controls above it in the hierarchy, whatever its alpha: an invisible
// image is how a screen area is made pressable.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

}  // namespace engine

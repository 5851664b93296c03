#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;
class Selectable;

// The root of a UI: lays its elements out at a reference resolution and scales them to the
// screen, blending between fitting the width and fitting the height, so a portrait layout
// keeps its proportions on any phone or window. Elements are drawn in hierarchy order
// (children after their parent, later siblings in front); canvases with a higher sorting
// order lie in front of the others.
class Canvas : public Component {
public:
    Vector2 referenceResolution{1080, 1920};
    // 0 fits the width, 1 the height.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Its world's event system and renderers find it in the world's drawables.
    void Awake() override;
    void OnDestroy() override;

    // Canvas units per screen pixel, inverted: pixels per canvas unit.
    float scaleFactor() const;
    Vector2 ScreenToCanvas(Vector2 screen) const { return screen / scaleFactor(); }
    Vector2 CanvasToScreen(Vector2 canvas) const { return canvas * scaleFactor(); }
    // Brings the root's size in line with the screen; the event system and the renderer
    // call it each frame.
    void Refresh();
    RectTransform& root() const { return *root_; }

    // The front-most raycast target under a screen point, or null.
    Graphic* Raycast(Vector2 screenPoint) const;
    // The control that a press at the point reaches: the nearest control above the
    // front-most target. Null when nothing is hit or the target belongs to no control.
    Selectable* ControlAt(Vector2 screenPoint, bool* blocked = nullptr) const;
    // The canvas an object is drawn on, or null.
    static Canvas* Of(const GameObject& object);

private:
    RectTransform* root_ = nullptr;
};

}  // namespace engine

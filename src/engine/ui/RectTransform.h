#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// An axis-aligned rectangle in canvas units (bottom-left origin, y up).
struct UIRect {
    Vector2 min{};
    Vector2 size{};
    Vector2 max() const { return min + size; }
    Vector2 center() const { return min + size * 0.5f; }
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// Places a UI element inside its parent's rectangle: the anchors pick a box in the parent
// (fractions of its size), the anchored position moves the pivot from the anchors' pivot
// point and the size delta grows the box. Scale is the object's own local scale, so the
// ordinary scale tweens animate UI elements too; it applies around the pivot.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    // Fills the parent completely.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    void Set(Vector2 anchor, Vector2 position, Vector2 size) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        sizeDelta = size;
    }

    // The closest RectTransform above this one, or null for a canvas root.
    RectTransform* parentRect() const;
    // The element's own size in its parent's units (before scale).
    Vector2 size() const;
    // Where the element lies on the canvas, scales of it and its parents applied.
    UIRect CanvasRect() const;
    // The pivot's place on the canvas.
    Vector2 CanvasPivot() const;
    // The accumulated scale of the element and its parents.
    Vector2 CanvasScale() const;

    // Set by the canvas on its own root: the rectangle everything else is placed in.
    void SetRootSize(Vector2 size) {
        isRoot_ = true;
        rootSize_ = size;
    }
    bool isRoot() const { return isRoot_; }

private:
    // Maps a point of this element's local space (origin at the pivot, before scale) to the canvas.
    Vector2 ToCanvas(Vector2 local) const;
    UIRect ParentLocalRect() const;

    bool isRoot_ = false;
    Vector2 rootSize_{};
};

}  // namespace engine

/*
 * Resolves anchored UI layout into canvas coordinates on demand, with nothing cached. Sizes and
 * positions recurse up through parentRect until they reach the root, whose size the canvas sets,
 * so a change to an ancestor shows in the next query.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    if (isRoot_) return nullptr;
    // Ancestors without a RectTransform are skipped.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

UIRect RectTransform::ParentLocalRect() const {
    const RectTransform* parent = parentRect();
    if (!parent) return {};
    const Vector2 s = parent->size();
    // Measured from the parent's pivot: a 200 by 100 parent with a centred pivot has its minimum
    // at (-100, -50).
    return {{-parent->pivot.x * s.x, -parent->pivot.y * s.y}, s};
}

Vector2 RectTransform::size() const {
    if (isRoot_) return rootSize_;
    const UIRect p = ParentLocalRect();
    // With a parent 1000 wide, anchors at 0.25 and 0.75 and a size delta of -20, the width is 500
    // - 20 = 480. Without a parent the size delta alone remains.
    return {p.size.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            p.size.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vector2 RectTransform::CanvasScale() const {
    const Vector3 s = transform().localScale();
    Vector2 scale{s.x, s.y};
    if (const RectTransform* parent = parentRect()) {
        const Vector2 ps = parent->CanvasScale();
        scale = {scale.x * ps.x, scale.y * ps.y};
    }
    return scale;
}

Vector2 RectTransform::ToCanvas(Vector2 local) const {
    const Vector3 s = transform().localScale();
    const Vector2 scaled{local.x * s.x, local.y * s.y};
    // Moves the origin from the root's pivot to its bottom-left corner, where canvas coordinates
    // start.
    if (isRoot_) return scaled + Vector2{pivot.x * rootSize_.x, pivot.y * rootSize_.y};
    const RectTransform* parent = parentRect();
    if (!parent) return scaled + anchoredPosition;
    const UIRect p = ParentLocalRect();
    const Vector2 boxMin{p.min.x + p.size.x * anchorMin.x, p.min.y + p.size.y * anchorMin.y};
    const Vector2 boxSize{p.size.x * (anchorMax.x - anchorMin.x), p.size.y * (anchorMax.y - anchorMin.y)};
    const Vector2 pivotInParent{boxMin.x + boxSize.x * pivot.x + anchoredPosition.x,
                                boxMin.y + boxSize.y * pivot.y + anchoredPosition.y};
    // The own scale is applied before the offset, so it leaves the pivot in place; the parent's
    // scale then acts on both.
    return parent->ToCanvas(pivotInParent + scaled);
}

Vector2 RectTransform::CanvasPivot() const {
    return ToCanvas({0, 0});
}

UIRect RectTransform::CanvasRect() const {
    const Vector2 s = size();
    const Vector2 a = ToCanvas({-pivot.x * s.x, -pivot.y * s.y});
    const Vector2 b = ToCanvas({(1 - pivot.x) * s.x, (1 - pivot.y) * s.y});
    // A negative scale swaps the corners, so they are sorted to keep the size from going negative.
    const Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vector2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {lo, hi - lo};
}

}  // namespace engine

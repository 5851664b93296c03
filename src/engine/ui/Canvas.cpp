/*
 * Sizes a canvas's root rect from the screen and finds what lies under a screen point. Awake
 * secures the root rect, sizes it and registers the canvas in the world's drawables, which
 * OnDestroy undoes. Hit tests convert the point to canvas units, search the hierarchy for a
 * graphic, then climb from it to a control.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
// Depth first, and each match overwrites `hit`, so the last one in hierarchy order wins. An
// inactive object hides its whole subtree, but a child may be hit outside its parent's rect.
void CollectHit(const GameObject& o, Vector2 point, Graphic*& hit) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        const auto* rect = o.GetComponent<RectTransform>();
        if (rect && rect->CanvasRect().Contains(point)) hit = g;
    }
    for (Transform* child : o.transform().children()) CollectHit(child->gameObject(), point, hit);
}
}  // namespace

void Canvas::Awake() {
    root_ = gameObject().GetComponent<RectTransform>();
    if (!root_) root_ = gameObject().AddComponent<RectTransform>();
    Refresh();
    world().drawables().canvases.Add(this);
}

void Canvas::OnDestroy() {
    world().drawables().canvases.Remove(this);
}

float Canvas::scaleFactor() const {
    const Screen& s = world().screen();
    if (s.width <= 0 || s.height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    // Blending logarithms mixes the ratios geometrically: width ratio 2, height ratio 1 and match
    // 0.5 give 2^0.5, about 1.41, not 1.5.
    const float w = std::log2(static_cast<float>(s.width) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(s.height) / referenceResolution.y);
    return std::exp2(w + (h - w) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

void Canvas::Refresh() {
    if (!root_) return;
    const Screen& s = world().screen();
    root_->pivot = {0, 0};
    root_->SetRootSize(Vector2{static_cast<float>(s.width), static_cast<float>(s.height)} / scaleFactor());
}

Graphic* Canvas::Raycast(Vector2 screenPoint) const {
    Graphic* hit = nullptr;
    CollectHit(gameObject(), ScreenToCanvas(screenPoint), hit);
    return hit;
}

Selectable* Canvas::ControlAt(Vector2 screenPoint, bool* blocked) const {
    Graphic* hit = Raycast(screenPoint);
    // Set for any hit graphic, even when no control is found above it.
    if (blocked) *blocked = hit != nullptr;
    if (!hit) return nullptr;
    for (Transform* t = &hit->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (s && s->isActiveAndEnabled()) return s;
        }
        // Checked after the components, so a control on the canvas object itself still counts.
        if (t == &transform()) break;
    }
    return nullptr;
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine

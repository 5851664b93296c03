/*
 * Keeps a value inside a range and mirrors it in the fill's anchors. Code, range changes and drags
 * all end in Set, which clamps, redraws and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::Set(float v, bool notify) {
    // std::clamp needs ordered bounds, and the minimum may lie above the maximum.
    float clamped = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (wholeNumbers) clamped = std::round(clamped);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Redrawn even for an unchanged value, since a new range moves the fill; done before listeners
    // run.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    // The fill spans the area from its left edge to the value, as the bar shows it.
    if (!fillRect) return;
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {normalizedValue(), 1};
    fillRect->sizeDelta = {0, 0};
    fillRect->anchoredPosition = {0, 0};
}

void Slider::SetMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    Set(value_, true);
}

void Slider::DragTo(const PointerEventData& e) {
    if (!IsInteractable()) return;
    const RectTransform* area = fillArea ? fillArea : gameObject().GetComponent<RectTransform>();
    const Canvas* canvas = Canvas::Of(gameObject());
    if (!area || !canvas) return;
    const UIRect r = area->CanvasRect();
    if (r.size.x <= 0) return;
    const float x = canvas->ScreenToCanvas(e.position).x;
    // With a range of 10 to 20 and an area starting at 100 and 400 wide, x = 200 gives 0.25, so
    // 12.5.
    SetValue(min_ + (max_ - min_) * std::clamp((x - r.min.x) / r.size.x, 0.0f, 1.0f));
}

}  // namespace engine

#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum, shown as a fill from the left. Every change of
// the value, from code, a drag or a new range that clamps it, reaches the listeners.
class Slider : public Selectable {
public:
    UIEvent<float> onValueChanged;
    // The fill stretched to the value, and the area it fills.
    RectTransform* fillRect = nullptr;
    RectTransform* fillArea = nullptr;
    // Call after setting fillRect so it shows the current value.
    void Refresh() { UpdateVisuals(); }

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    float normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }
    bool wholeNumbers = false;

    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    void SetMinValue(float v);
    void SetMaxValue(float v);

    void OnPointerDown(const PointerEventData& e) override { DragTo(e); }
    void OnDrag(const PointerEventData& e) override { DragTo(e); }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void DragTo(const PointerEventData& e);

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
};

}  // namespace engine

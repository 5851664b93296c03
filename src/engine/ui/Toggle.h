#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

// An on/off switch; a click flips it. The listeners hear every change of the value, from a
// click or from code, and only changes.
class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;
    // Shown while on.
    Graphic* graphic = nullptr;
    // Shown while off, so a switch that is off still shows where its knob is.
    Graphic* offGraphic = nullptr;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) {
        if (on == isOn_) return;
        isOn_ = on;
        onValueChanged.Invoke(on);
    }
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    void OnPointerUp(const PointerEventData&, bool over) override {
        if (over && IsInteractable()) SetIsOn(!isOn_);
    }

private:
    bool isOn_ = true;
};

}  // namespace engine

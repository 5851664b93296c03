#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Clicked when the pointer is pressed and released over it.
class Button : public Selectable {
public:
    UIEvent<> onClick;

    void OnPointerUp(const PointerEventData&, bool over) override {
        if (over && IsInteractable()) onClick.Invoke();
    }
};

}  // namespace engine

#pragma once

#include "engine/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

// A control the pointer works. A control that is not interactable still catches the
// pointer (nothing behind it hears the press) but does nothing with it.
class Selectable : public Component {
public:
    bool interactable = true;
    // The graphic that shows the control; the renderer greys it out when not interactable.
    Graphic* targetGraphic = nullptr;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    // A control going away mid-press must not be handed the release.
    void OnDestroy() override;

    // Called by the canvas; `over` says whether the pointer is still over the control.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&, bool /*over*/) {}
};

}  // namespace engine

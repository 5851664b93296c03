#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Selectable;

// Hands the primary pointer to the canvases' controls at the start of every frame: a press
// goes to the front-most control under it (canvas by canvas, front to back), drags and the
// release go to the control that took the press, and a release over that same control is
// a click. A press that lands on any UI graphic is the UI's: `pressOnUI` tells the game.
class EventSystem : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // Whether the press that is held now (or was released this frame) began on the UI.
    bool pressOnUI() const { return pressOnUI_; }
    // Whether a point of the screen is covered by UI that catches the pointer.
    bool IsOverUI(Vector2 screenPoint) const;
    // The control a press at the point would reach.
    Selectable* ControlAt(Vector2 screenPoint) const;

    // Drops a control that is going away, should it hold the press.
    void Forget(const Selectable* control) {
        if (pressed_ == control) pressed_ = nullptr;
    }

    // The world's event system, or null.
    static EventSystem* Of(const World& world);

private:
    void Process();

    std::shared_ptr<bool> alive_;
    Selectable* pressed_ = nullptr;
    PointerEventData data_;
    bool pressOnUI_ = false;
};

}  // namespace engine

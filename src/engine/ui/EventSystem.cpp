/*
 * Turns the frame's pointer state into calls on UI controls. The input hook installed in Awake
 * runs Process, which asks the canvases, front to back, for the control under a press and keeps it
 * in pressed_, so drags and the release reach it without a new search. A control being destroyed
 * finds the event system through the world's drawables and has itself forgotten.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
// The live canvases of one world, front first.
std::vector<Canvas*> CanvasesOf(const World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.drawables().canvases.InCreationOrder())
        if (c->gameObject().activeInHierarchy()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return out;
}
}  // namespace

void Selectable::OnDestroy() {
    if (EventSystem* events = EventSystem::Of(world())) events->Forget(this);
}

EventSystem* EventSystem::Of(const World& world) {
    return world.drawables().eventSystem;
}

void EventSystem::Awake() {
    world().drawables().eventSystem = this;
    alive_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = alive_;
    // The hook captures a raw this, so it tests the token first: once OnDestroy has reset alive_,
    // lock() gives null and the object is not touched.
    world().AddFrameHook(FramePhase::Input, [this, alive] {
        if (alive.lock()) Process();
    });
}

void EventSystem::OnDestroy() {
    alive_.reset();
    // A newer event system may have taken the slot, and its registration must survive.
    if (world().drawables().eventSystem == this) world().drawables().eventSystem = nullptr;
}

Selectable* EventSystem::ControlAt(Vector2 screenPoint) const {
    for (Canvas* c : CanvasesOf(world())) {
        c->Refresh();
        bool blocked = false;
        Selectable* s = c->ControlAt(screenPoint, &blocked);
        // Blocked ends the search even when s is null, so canvases further back do not get the
        // press.
        if (blocked) return s;
    }
    return nullptr;
}

bool EventSystem::IsOverUI(Vector2 screenPoint) const {
    for (Canvas* c : CanvasesOf(world())) {
        c->Refresh();
        if (c->Raycast(screenPoint)) return true;
    }
    return false;
}

void EventSystem::Process() {
    if (!isActiveAndEnabled()) return;
    const Input& input = world().input();
    const Vector3 p = input.mousePosition();
    data_.position = {p.x, p.y};
    data_.delta = input.pointerDelta();
    if (input.GetMouseButtonDown()) {
        data_.pressPosition = data_.position;
        pressOnUI_ = IsOverUI(data_.position);
        pressed_ = ControlAt(data_.position);
        if (pressed_) pressed_->OnPointerDown(data_);
    } else if (input.GetMouseButton() && pressed_ && (data_.delta.x != 0 || data_.delta.y != 0)) {
        pressed_->OnDrag(data_);
    }
    if (input.GetMouseButtonUp() && pressed_) {
        Selectable* released = pressed_;
        // Cleared before the call, so the handler already sees no press held.
        pressed_ = nullptr;
        released->OnPointerUp(data_, ControlAt(data_.position) == released);
    }
}

}  // namespace engine

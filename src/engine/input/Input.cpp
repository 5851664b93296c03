#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() {
    pressedThisFrame_ = releasedThisFrame_ = false;
    Vector2 start = position_;
    while (!queue_.empty()) {
        PointerEvent e = queue_.front();
        bool transition = e.kind != EventKind::Move;
        // A second press or release waits for the next frame so Update sees each one.
        if (transition && (pressedThisFrame_ || releasedThisFrame_)) break;
        queue_.pop_front();
        position_ = e.position;
        if (e.kind == EventKind::Down && !held_) {
            held_ = true;
            pressedThisFrame_ = true;
        } else if (e.kind == EventKind::Up && held_) {
            held_ = false;
            releasedThisFrame_ = true;
        }
    }
    delta_ = position_ - start;
}

}  // namespace engine

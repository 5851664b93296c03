#pragma once

#include <deque>

#include "engine/Math.h"

namespace engine {

// The primary pointer (the finger on a phone, the left mouse button on the desktop).
// Hosts and bots queue raw events; each frame's input phase applies them, at most one
// press or release per frame, so a press and release queued together are both seen.
class Input {
public:
    enum class EventKind { Down, Move, Up };
    struct PointerEvent {
        EventKind kind;
        Vector2 position;  // pixels, bottom-left origin
    };

    void Queue(EventKind kind, Vector2 position) { queue_.push_back({kind, position}); }
    void PointerDown(Vector2 p) { Queue(EventKind::Down, p); }
    void PointerMove(Vector2 p) { Queue(EventKind::Move, p); }
    void PointerUp(Vector2 p) { Queue(EventKind::Up, p); }

    // Called by the world at the start of a frame.
    void BeginFrame();

    bool GetMouseButtonDown() const { return pressedThisFrame_; }
    bool GetMouseButton() const { return held_; }
    bool GetMouseButtonUp() const { return releasedThisFrame_; }
    Vector3 mousePosition() const { return {position_.x, position_.y, 0}; }
    // Movement of the pointer since the previous frame, in pixels.
    Vector2 pointerDelta() const { return delta_; }
    int touchCount() const { return held_ ? 1 : 0; }

private:
    std::deque<PointerEvent> queue_;
    Vector2 position_{};
    Vector2 delta_{};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
};

}  // namespace engine

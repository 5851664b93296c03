#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

// A camera looking along its transform's forward axis. Orthographic size is half the
// visible height in world units; field of view is vertical, in degrees.
class Camera : public Component {
public:
    // Its world's renderers find it in the world's drawables from waking to destruction.
    void Awake() override;
    void OnDestroy() override;

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool o) { orthographic_ = o; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float f) { fieldOfView_ = f; }
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane) {
        near_ = nearPlane;
        far_ = farPlane;
    }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    // Screen point in pixels (bottom-left origin) to a world ray through it.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    // World point to pixels; z is the distance in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(Vector3 world) const;

private:
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    Color background_{0.55f, 0.75f, 0.9f, 1};
};

}  // namespace engine

/*
 * Moves the camera in one of two ways: Update eases it towards a target each frame, or a request
 * places or tweens it to a fixed pose. Requests arrive through static channels while the component
 * is enabled. Each pose request first drops the target and completes any running pose sequence, so
 * that two drivers do not write the transform together. The field of view follows the screen's
 * shape independently, and the orthographic size has its own tween.
 */
#include "level/CameraController.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "engine/tween/TweenManager.h"

namespace game {
using engine::Quaternion;
using engine::Vector3;

void CameraController::Awake() {
    camera_ = gameObject().GetComponent<engine::Camera>();
}

void CameraController::OnEnable() {
    SetTargetAction.Subscribe(this, &CameraController::SetCameraTarget);
    SetTweenCameraPositionAction.Subscribe(this, &CameraController::SetTweenCameraPosition);
    SetCameraPositionAction.Subscribe(this, &CameraController::SetCameraPosition);
    SetOrthographicAction.Subscribe(this, &CameraController::SetOrthographic);
    SetOrthographicSizeAction.Subscribe(this, &CameraController::SetOrthographicSize);
}

void CameraController::OnDisable() {
    SetTargetAction.Unsubscribe(this, &CameraController::SetCameraTarget);
    SetTweenCameraPositionAction.Unsubscribe(this, &CameraController::SetTweenCameraPosition);
    SetCameraPositionAction.Unsubscribe(this, &CameraController::SetCameraPosition);
    SetOrthographicAction.Unsubscribe(this, &CameraController::SetOrthographic);
    SetOrthographicSizeAction.Unsubscribe(this, &CameraController::SetOrthographicSize);
}

void CameraController::Start() {
    const engine::Screen& screen = world().screen();
    height_ = screen.height;
    width_ = screen.width;
    // The unwidened angle is kept so that each resize starts from it instead of compounding the
    // previous result. With a design angle of 60 and a ratio of 2, a 1000 by 2500 screen gets 60 *
    // 2.5 / 2 = 75.
    if (camera_) designFieldOfView_ = camera_->fieldOfView();
    // Phones taller than the layout see more of the map sideways instead of losing its edges.
    if (camera_ && width_ > 0)
        camera_->SetFieldOfView(designFieldOfView_ * static_cast<float>(height_) /
                                static_cast<float>(width_) / ratio);
}

Quaternion CameraController::Nlerp(Quaternion from, Quaternion to, float t) {
    // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
    // the shorter way round.
    if (Quaternion::Dot(from, to) < 0) to = {-to.x, -to.y, -to.z, -to.w};
    Quaternion q{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t,
                 from.w + (to.w - from.w) * t};
    // A straight blend of two unit quaternions falls short of unit length, so it is scaled back to
    // a valid rotation.
    return q.normalized();
}

void CameraController::Update() {
    // A desktop window can change shape at any time: the widening follows it.
    const engine::Screen& screen = world().screen();
    // Compares against the size last used, so the angle is set only on a change, and a zero width
    // never becomes a divisor.
    if (camera_ && designFieldOfView_ > 0 && screen.width > 0 &&
        (screen.width != width_ || screen.height != height_)) {
        width_ = screen.width;
        height_ = screen.height;
        camera_->SetFieldOfView(designFieldOfView_ * static_cast<float>(height_) /
                                static_cast<float>(width_) / ratio);
    }
    // Without a target the pose belongs to the running sequence or to the last fixed placement.
    if (!target_) return;
    const float dt = world().time().deltaTime();
    engine::Transform& t = transform();
    // The fraction is clamped so a long frame lands on the target instead of passing it: speed 5
    // covers 0.1 of the gap in 0.02 s, and all of it from 0.2 s upwards.
    t.SetRotation(
        Nlerp(t.rotation(), target_->rotation(), engine::Mathf::Clamp01(cameraTargetSpeedRotation * dt)));
    const Vector3 current = t.position();
    t.SetPosition(current + (target_->position() - current) * engine::Mathf::Clamp01(cameraTargetSpeed * dt));
}

bool CameraController::PoseTweenRunning() const {
    return world().tweens().IsActive(camSequence_);
}

void CameraController::CompletePoseTween() {
    // Completing runs the sequence's own completion, which forgets the handle.
    if (camSequence_.valid()) world().tweens().Complete(camSequence_);
    camSequence_ = {};
}

// Completing the sequence can run an earlier request's callback, so the new target is stored
// afterwards and stands whatever that callback set. A null target ends the following and leaves
// the camera where it is.
void CameraController::SetCameraTarget(engine::Transform* target) {
    target_ = nullptr;
    CompletePoseTween();
    target_ = target;
}

void CameraController::SetCameraPosition(Vector3 position, Vector3 euler) {
    target_ = nullptr;
    // A sequence left running would overwrite the pose set below on its next step.
    CompletePoseTween();
    transform().SetPosition(position);
    transform().SetEulerAngles(euler);
}

void CameraController::SetTweenCameraPosition(Vector3 position, Vector3 euler,
                                              std::function<void()> callback) {
    target_ = nullptr;
    CompletePoseTween();
    engine::TweenManager& tweens = world().tweens();
    engine::Transform* t = &transform();
    auto move = tweens.To([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, position,
                          cameraMoveDuration);
    auto turn = tweens.To([t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
                          Quaternion::Euler(euler), cameraRotateDuration);
    // The callback hangs on the whole sequence rather than on one tween, so it waits for both the
    // move and the turn.
    camSequence_ = tweens.Sequence()
                       .Append(move)
                       .Join(turn)
                       .SetTarget(t)
                       .OnComplete([this, done = std::move(callback)] {
                           // Cleared before the callback, which may start another pose tween;
                           // clearing afterwards would lose that new handle.
                           camSequence_ = {};
                           if (done) done();
                       })
                       .id();
}

void CameraController::SetOrthographic(bool orthographic) {
    if (!camera_) return;
    camera_->SetOrthographic(orthographic);
    // Switching in either direction also restores the configured size, replacing whatever a size
    // tween had reached.
    camera_->SetOrthographicSize(orthographicSize);
}

// Starts from the camera's current size and is not part of camSequence_, so pose requests do not
// complete it. Without a camera no tween is made and the callback does not run.
void CameraController::SetOrthographicSize(float size, std::function<void()> callback) {
    if (!camera_) return;
    engine::Camera* cam = camera_;
    world()
        .tweens()
        .To([cam] { return cam->orthographicSize(); }, [cam](float s) { cam->SetOrthographicSize(s); }, size,
            kSizeTweenDuration)
        .SetTarget(cam)
        .OnComplete([done = std::move(callback)] {
            if (done) done();
        });
}

}  // namespace game

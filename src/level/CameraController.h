#pragma once

#include <functional>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/TweenId.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

// The one camera of the game: orthographic over the campaign map, perspective and
// following a movable point over a state. It only does what its channels ask; a pose tween
// that gets interrupted is completed, never dropped, so its end pose and callback always
// happen.
class CameraController : public engine::Component {
public:
    static inline engine::Channel<engine::Transform*> SetTargetAction{"CameraController.SetTargetAction"};
    // position, Euler angles, callback once the pose is reached (may be empty).
    static inline engine::Channel<engine::Vector3, engine::Vector3, std::function<void()>>
        SetTweenCameraPositionAction{"CameraController.SetTweenCameraPositionAction"};
    static inline engine::Channel<engine::Vector3, engine::Vector3> SetCameraPositionAction{
        "CameraController.SetCameraPositionAction"};
    static inline engine::Channel<bool> SetOrthographicAction{"CameraController.SetOrthographicAction"};
    // size, callback once it is reached (may be empty).
    static inline engine::Channel<float, std::function<void()>> SetOrthographicSizeAction{
        "CameraController.SetOrthographicSizeAction"};

    // Height over width of the screen the scenes were laid out for.
    static constexpr float ratio = 1.77f;
    static constexpr float kSizeTweenDuration = 0.5f;

    // Editor data.
    float cameraTargetSpeed = 10.0f;
    float cameraTargetSpeedRotation = 10.0f;
    float cameraMoveDuration = 1.5f;
    float cameraRotateDuration = 1.0f;
    float orthographicSize = 30.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void SetCameraTarget(engine::Transform* target);
    void SetTweenCameraPosition(engine::Vector3 position, engine::Vector3 euler,
                                std::function<void()> callback);
    void SetCameraPosition(engine::Vector3 position, engine::Vector3 euler);
    void SetOrthographic(bool orthographic);
    void SetOrthographicSize(float size, std::function<void()> callback);

    engine::Transform* Target() const { return target_; }
    bool PoseTweenRunning() const;
    engine::Camera* camera() const { return camera_; }

    // Normalised linear interpolation along the shorter arc: what the follow uses per frame.
    static engine::Quaternion Nlerp(engine::Quaternion from, engine::Quaternion to, float t);

private:
    void CompletePoseTween();

    engine::Camera* camera_ = nullptr;
    engine::Transform* target_ = nullptr;
    engine::TweenId camSequence_;
    int height_ = 0;
    int width_ = 0;
    // The field of view as the scene set it, before the widening for tall screens.
    float designFieldOfView_ = 0;
};

}  // namespace game

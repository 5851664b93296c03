#pragma once

#include "engine/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
class World;

// A behaviour attached to a game object. The world calls the hooks at fixed moments:
// Awake once, the first time the object is active; OnEnable/OnDisable whenever the
// component starts or stops being active and enabled; Start before its first Update.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return liveEnabled_; }

    // Routines end when the object is deactivated or destroyed (not when the component is
    // merely disabled). Starting one on an inactive object does nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults note that the component has no per-frame work, so the world stops
    // visiting it: most components (renderers, colliders) never update.
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class CameraFacing;
    friend class GameObject;
    friend class World;
    friend class Collider;
    friend class PhysicsWorld;
    friend RoutineFramePool* RoutineFramePoolOf(const Component* owner);

    // Brings the hook state in line with the object's activity and the enabled flag.
    void RefreshLiveState(bool allowAwake);

    GameObject* gameObject_ = nullptr;
    int behaviourIndex_ = -1;
    // When it was woken, among all components: the order its Update runs in. Unlike its
    // place in the world's list it never changes.
    int wakeOrder_ = -1;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool liveEnabled_ = false;
    bool destroying_ = false;
    bool queuedForStart_ = false;
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    // Where the component stands in the world's lists of this frame's Updates and
    // LateUpdates; the slot is a hint, checked before use, that spares a search.
    struct ListPlace {
        bool listed = false;
        int slot = -1;
    };
    ListPlace updatePlace_, lateUpdatePlace_;
    bool isCollider_ = false;  // lets the physics find an object's colliders without a cast
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class PhysicsWorld;

// Position, rotation and scale of a game object relative to its parent. World values are
// derived on demand from the parent chain (hierarchies in this game are shallow). A change
// of pose or parent tells the physics about the colliders at and below this transform, so
// colliders that do not move cost nothing per frame; a subtree without colliders pays one
// comparison per change.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { StoreRotation(q.normalized()); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { StoreRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        Moved();
    }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Product of the scales up the chain; exact when no rotated parent is scaled unevenly.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

    // Turns the object so that its forward axis points at the target.
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, like re-parenting in an editor.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;

private:
    friend class PhysicsWorld;

    // Setting the pose a transform already has (tweens and per-frame code often do) is
    // not a move: the physics hears only of real changes.
    void StoreRotation(Quaternion q) {
        const bool same = SameBits(q, localRotation_);
        localRotation_ = q;
        if (!same) Moved();
    }
    void Moved() {
        if (watchedBelow_ != 0) NotifyMoved();
    }
    void NotifyMoved();
    // Colliders registered at this transform and below, kept up to date along the parent
    // chain by the physics.
    void AddWatched(int delta);

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();
    uint32_t watchedBelow_ = 0;
    uint32_t ownColliders_ = 0;
    uint32_t notifiedPass_ = 0;  // the physics sync this subtree was last reported in
};

}  // namespace engine

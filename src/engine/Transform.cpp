/*
 * Converts between local and world space by recursing through the parent chain. Only the local
 * pose is stored, so world setters first translate their argument into the parent's space and
 * reads compute afresh. Re-parenting also carries the subtree's collider count from the old
 * ancestors to the new ones, which is what lets a pose change decide whether the physics must be
 * told.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// An axis whose scale is nearly zero gives 0 instead of infinity or NaN: (6, 4, 2) by (2, 0, 1) is
// (3, 0, 2).
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    auto d = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so local is the parent's inverse times q, in that
    // order.
    StoreRotation(parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized());
}

void Transform::NotifyMoved() {
    gameObject_->world().physics().TransformMoved(*this);
}

void Transform::AddWatched(int delta) {
    // The sum goes through a signed 64-bit value so that a negative delta lowers the unsigned
    // count.
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ = static_cast<uint32_t>(static_cast<int64_t>(t->watchedBelow_) + delta);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: unrotated, with scale 2 and position (1, 0, 0), the point (3,
    // 0, 0) becomes (7, 0, 0). InverseTransformPoint undoes these steps in reverse.
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(localRotation_.inverse() * (p - localPosition_), localScale_);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent at or below this transform would close a loop, and the walks up the chain would
    // never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    const int watched = static_cast<int>(watchedBelow_);
    if (parent_) {
        if (watched) parent_->AddWatched(-watched);
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (watched) parent_->AddWatched(watched);
    }
    if (worldPositionStays) {
        // parent_ is already the new one here, so the saved world pose is converted into the new
        // parent's space.
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 6 under a parent scaled by 2 is stored as 3. The field is written
        // directly because the Moved call below reports it.
        localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
    }
    Moved();
    gameObject_->RefreshHierarchy(!gameObject_->world().constructing());
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace engine

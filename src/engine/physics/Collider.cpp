/*
 * Ties a collider to its physics world and sends shape queries to the right concrete shape.
 * Enabling registers it and gives it a slot; from then on a setter only flags that slot, and the
 * world rebuilds shape and bounds at its next sync. Overlap and ray tests therefore read the shape
 * as last synced. Upright shapes get their pose from a frame that keeps only the heading.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Intersection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonPrismCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// The casts are unchecked, so the type tag must match the concrete class. The prism case leaves
// the switch so that every path returns a value.
template <typename F>
decltype(auto) VisitShape(const Collider& c, F&& f) {
    switch (c.type()) {
        case ColliderType::Sphere:
            return f(static_cast<const SphereCollider&>(c).worldShape());
        case ColliderType::Box:
            return f(static_cast<const BoxCollider&>(c).worldShape());
        case ColliderType::Cylinder:
            return f(static_cast<const CylinderCollider&>(c).worldShape());
        case ColliderType::PolygonPrism:
            break;
    }
    return f(static_cast<const PolygonPrismCollider&>(c).worldShape());
}

}  // namespace

Collider::~Collider() {
    // Unregistering resets slot_ but leaves physics_ set, so the slot test is what stops a second
    // removal.
    if (physics_ && slot_ >= 0) physics_->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    MarkDirty();
}

void Collider::SetContactGroup(int group) {
    if (contactGroup_ == group) return;
    contactGroup_ = group;
    MarkDirty();
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    MarkDirty();
}

void Collider::MarkDirty() {
    // An unregistered collider needs no flag, as registering marks its new slot dirty.
    if (physics_ && slot_ >= 0) physics_->MarkDirty(*this);
}

void Collider::OnEnable() {
    world().physics().Register(*this);
}

void Collider::OnDisable() {
    if (physics_ && slot_ >= 0) physics_->Unregister(*this);
}

void Collider::OnDestroy() {
    OnDisable();
}

bool Collider::Overlap(const Collider& a, const Collider& b) {
    // The outer visit fixes the type of a, the inner that of b, so the overload is chosen at
    // compile time.
    return VisitShape(a, [&](const auto& sa) {
        return VisitShape(b, [&](const auto& sb) { return Intersection::Overlap(sa, sb); });
    });
}

bool Collider::Overlap(const SphereShape& sphere, const Collider& c) {
    return VisitShape(c, [&](const auto& s) { return Intersection::Overlap(sphere, s); });
}

bool Collider::RaycastShape(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
    return VisitShape(*this, [&](const auto& s) { return s.Raycast(ray, maxDistance, distance, normal); });
}

Collider::UprightFrame Collider::UprightFrame::Of(const Transform& t) {
    UprightFrame f;
    f.position = t.position();
    f.scale = t.lossyScale();
    Quaternion q = t.rotation();
    // The heading is where the forward axis points on the ground; when it points
    // straight up or down the right axis still shows the heading.
    Vector3 fwd = q * Vector3::forward();
    float len = std::sqrt(fwd.x * fwd.x + fwd.z * fwd.z);
    if (len > 1e-4f) {
        f.sinYaw = fwd.x / len;
        f.cosYaw = fwd.z / len;
    } else {
        Vector3 right = q * Vector3::right();
        len = std::sqrt(right.x * right.x + right.z * right.z);
        if (len > 1e-6f) {
            f.cosYaw = right.x / len;
            // A quarter turn takes right to (0, 0, -1), giving sinYaw 1 and cosYaw 0. If neither
            // axis serves, the heading stays unturned.
            f.sinYaw = -right.z / len;
        }
    }
    return f;
}

Vector3 Collider::UprightFrame::Apply(Vector3 local) const {
    // Scaling precedes turning, so it acts along local axes: (1, 0, 0) scaled by 2 in x, then
    // quarter-turned, lands at (0, 0, -2) from position.
    Vector3 s = Vector3::Scale(local, scale);
    return {position.x + cosYaw * s.x + sinYaw * s.z, position.y + s.y,
            position.z - sinYaw * s.x + cosYaw * s.z};
}

}  // namespace engine

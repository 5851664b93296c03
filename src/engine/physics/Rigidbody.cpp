/*
 * Moves bodies ballistically, registered with the physics world while enabled; an explosion
 * changes only the velocity, which a later Integrate turns into movement.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier) {
    Vector3 pos = transform().position();
    float distance = Vector3::Distance(pos, center);
    if (radius > 0 && distance > radius) return;
    // The lowered centre steers the direction only; range and falloff use the real one.
    Vector3 dir = pos - (center - Vector3::up() * upwardsModifier);
    // A piece sitting right on the blast goes straight up.
    dir = dir.sqrMagnitude() > 1e-10f ? dir.normalized() : Vector3::up();
    // At distance 2.5 of radius 10 the factor is 0.75, so force 8 on mass 2 adds speed 3.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    velocity_ += dir * (force * falloff / mass_);
}

void Rigidbody::Integrate(float dt, Vector3 gravity) {
    if (isKinematic_ || dt <= 0) return;
    // Velocity changes first, so this step's move already includes its gravity.
    if (useGravity_) velocity_ += gravity * dt;
    transform().Translate(velocity_ * dt);
}

void Rigidbody::OnEnable() {
    world().physics().Register(*this);
    registered_ = true;
}

void Rigidbody::OnDisable() {
    if (!registered_) return;
    world().physics().Unregister(*this);
    registered_ = false;
}

}  // namespace engine

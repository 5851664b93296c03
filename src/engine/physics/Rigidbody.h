#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Ballistic motion for loose pieces (fragments of a fallen base): while enabled and not
// kinematic, gravity pulls on the velocity and the velocity moves the transform, once per
// frame before the contact pass. No collision response: pieces fly through everything.
class Rigidbody : public Component {
public:
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v) { velocity_ = v; }
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) { isKinematic_ = kinematic; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    float mass() const { return mass_; }
    void SetMass(float mass) { mass_ = mass > 0 ? mass : 1e-4f; }

    // An impulse away from `center`: the velocity changes by force / mass, fading linearly
    // to nothing at `radius` (no fade when radius <= 0). Bodies beyond the radius are left
    // alone. `upwardsModifier` lowers the centre for the direction only, so pieces fly up
    // more.
    void AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier = 0);

    // One step of motion; called by the physics world.
    void Integrate(float deltaTime, Vector3 gravity);

    void OnEnable() final;
    void OnDisable() final;

private:
    Vector3 velocity_;
    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool registered_ = false;
};

}  // namespace engine

/*
 * Swaps an intact model for its loose fragments and back, relying on poses recorded when the
 * component wakes. Awake gathers the fragments' rigid bodies with their local poses, Broke shows
 * the fragments and pushes those bodies outward, and Restore hides them and returns each body to
 * its recorded pose. Fragments without a rigid body are only shown and hidden.
 */
#include "level/DestructionObject.h"

#include "effects/ParticleController.h"
#include "effects/SoundManager.h"
#include "effects/VibrationController.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace game {
void DestructionObject::Awake() {
    rigidbodies_.clear();
    savePositions_.clear();
    for (engine::GameObject* fragment : brokenObjects)
        if (auto* body = fragment ? fragment->GetComponent<engine::Rigidbody>() : nullptr)
            rigidbodies_.push_back(body);
    // The poses are local, so Restore still fits after the whole model has moved; they must be
    // read before an explosion displaces anything.
    for (engine::Rigidbody* body : rigidbodies_) {
        engine::Transform& t = body->transform();
        savePositions_[body] = SavePosition(t.localPosition(), t.localEulerAngles());
    }
}

void DestructionObject::Broke() {
    if (newObject) newObject->SetActive(false);
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::BaseDestroyed);
    const engine::Vector3 center = transform().position();
    ParticleController::PlayParticleAction.Raise(center + engine::Vector3::up() * kParticleHeight,
                                                 ParticleType::BaseDestroted);
    for (engine::GameObject* fragment : brokenObjects)
        if (fragment) fragment->SetActive(true);
    // The push comes after the fragments are activated, so the force goes to bodies already in
    // play.
    for (engine::Rigidbody* body : rigidbodies_)
        body->AddExplosionForce(kExplosionForce, center, kExplosionRadius);
    isBroke_ = true;
    VibrationController::Vibrate(kVibrationMs);
}

void DestructionObject::Restore() {
    if (newObject) newObject->SetActive(true);
    for (engine::GameObject* fragment : brokenObjects)
        if (fragment) fragment->SetActive(false);
    isBroke_ = false;
    for (engine::Rigidbody* body : rigidbodies_) {
        auto it = savePositions_.find(body);
        if (it == savePositions_.end()) continue;
        body->transform().SetLocalPosition(it->second.Position);
        body->transform().SetLocalEulerAngles(it->second.Euler);
        // A repaired model must stand still: a fragment shown again would otherwise fly on
        // with the speed of the last explosion.
        body->SetVelocity(engine::Vector3::zero());
    }
}

}  // namespace game

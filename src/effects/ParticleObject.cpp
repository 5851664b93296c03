#include "effects/ParticleObject.h"

#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"

namespace game {

void ParticleObject::Awake() {
    particleSystem = gameObject().GetComponent<engine::ParticleSystem>();
    particleSystemRenderer = gameObject().GetComponent<engine::MeshRenderer>();
}

void ParticleObject::Play() {
    if (!particleSystem) return;
    particleSystem->Play();
    // A replay starts the wait over, so the effect is free only after its latest burst.
    StopRoutine(timer_);
    timer_ = StartRoutine(ReleaseTimer(particleSystem->duration));
}

engine::Routine ParticleObject::ReleaseTimer(float seconds) {
    isBusy_ = true;
    // On the real clock, so a slowed game does not hold effects busy and grow the pool.
    co_await engine::WaitForSecondsRealtime{seconds};
    isBusy_ = false;
}

}  // namespace game

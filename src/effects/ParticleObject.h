#pragma once

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace game {

class ParticleTemplates;

// One pooled effect. Busy from Play until its system's duration has passed on the real
// clock; the object stays active and the system is not stopped, so a reused effect may
// still show the tail of its previous burst.
class ParticleObject : public engine::Component {
public:
    // Editor data.
    ParticleType particleType = ParticleType::Coin;
    // Both found on the same object when the component wakes.
    engine::ParticleSystem* particleSystem = nullptr;
    engine::MeshRenderer* particleSystemRenderer = nullptr;

    ParticleType Type() const { return particleType; }
    engine::MeshRenderer* ParticleSystemRenderer() const { return particleSystemRenderer; }
    bool IsBusy() const { return isBusy_; }

    void Play();

    void Awake() override;

private:
    engine::Routine ReleaseTimer(float seconds);

    bool isBusy_ = false;
    engine::RoutineHandle timer_;
};

}  // namespace game

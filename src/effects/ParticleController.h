#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace game {

class ParticleObject;

// Plays every one-shot effect of the game from a pool that grows on demand: one object per
// effect that overlaps another of its type, none destroyed, so the pool settles at the
// busiest moment's size.
class ParticleController : public engine::Component {
public:
    // An effect template and the type it makes, known without building it.
    struct Prefab {
        ParticleType particleType = ParticleType::Coin;
        engine::Template prefab;
    };

    // Editor data: one per effect type.
    std::vector<Prefab> particlePrefab;

    // position, effect.
    static inline engine::Channel<engine::Vector3, ParticleType> PlayParticleAction{
        "ParticleController.PlayParticleAction"};
    // position, effect, tint.
    static inline engine::Channel<engine::Vector3, ParticleType, engine::Color> PlayParticleWitColorAction{
        "ParticleController.PlayParticleWitColorAction"};

    // In creation order.
    std::vector<ParticleObject*> particleObjects;

    // Channel handlers. A type with no template plays nothing.
    void PlayParticle(engine::Vector3 position, ParticleType particleType);
    void PlayParticleWitColor(engine::Vector3 position, ParticleType particleType, engine::Color color);

    // The first free effect of the type, made when there is none; null without a template.
    ParticleObject* GetFreeParticle(ParticleType particleType);
    ParticleObject* CreateParticle(ParticleType particleType);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game

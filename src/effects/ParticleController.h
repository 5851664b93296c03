#pragma once

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

// Pooled particle effects. So far only its channels.
class ParticleController : public engine::Component {
public:
    // position, effect.
    static inline engine::Channel<engine::Vector3, ParticleType> PlayParticleAction{
        "ParticleController.PlayParticleAction"};
    // position, effect, tint.
    static inline engine::Channel<engine::Vector3, ParticleType, engine::Color> PlayParticleWitColorAction{
        "ParticleController.PlayParticleWitColorAction"};
};

}  // namespace game

/*
 * Play stamps the world's clock, so playing again restarts the count that Elapsed returns.
 */
#include "engine/graphics/ParticleSystem.h"

#include "engine/World.h"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    playStartedAt_ = world().time().timeAsDouble();
}

float ParticleSystem::Elapsed() const {
    return static_cast<float>(world().time().timeAsDouble() - playStartedAt_);
}

}  // namespace engine

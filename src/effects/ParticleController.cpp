/*
 * Turns play requests raised on two channels into effects taken from a pool. Each request looks
 * for an idle object of its type, builds one from the matching template if there is none, then
 * places it, tints it if asked, and plays it. An object goes back to being idle by itself when its
 * ParticleObject timer runs out, so nothing here hands it back.
 */
#include "effects/ParticleController.h"

#include "effects/ParticleObject.h"
#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"

namespace game {

void ParticleController::OnEnable() {
    PlayParticleAction.Subscribe(this, &ParticleController::PlayParticle);
    PlayParticleWitColorAction.Subscribe(this, &ParticleController::PlayParticleWitColor);
}

void ParticleController::OnDisable() {
    PlayParticleAction.Unsubscribe(this, &ParticleController::PlayParticle);
    PlayParticleWitColorAction.Unsubscribe(this, &ParticleController::PlayParticleWitColor);
}

void ParticleController::PlayParticle(engine::Vector3 position, ParticleType particleType) {
    ParticleObject* effect = GetFreeParticle(particleType);
    if (!effect) return;
    effect->transform().SetPosition(position);
    effect->Play();
}

void ParticleController::PlayParticleWitColor(engine::Vector3 position, ParticleType particleType,
                                              engine::Color color) {
    ParticleObject* effect = GetFreeParticle(particleType);
    if (!effect) return;
    effect->transform().SetPosition(position);
    // The object's own material instance: splashes of two colours can be in the air at once.
    if (engine::MeshRenderer* renderer = effect->ParticleSystemRenderer())
        renderer->material().SetColor("_Color", color);
    // Each tinted request sets its colour again before playing, since a pooled object keeps the
    // one from its last use.
    effect->Play();
}

// Does not reserve what it returns: the effect turns busy only through Play, so a caller that
// skips Play leaves it free for the next request.
ParticleObject* ParticleController::GetFreeParticle(ParticleType particleType) {
    for (ParticleObject* effect : particleObjects)
        if (!effect->IsBusy() && effect->Type() == particleType) return effect;
    return CreateParticle(particleType);
}

ParticleObject* ParticleController::CreateParticle(ParticleType particleType) {
    for (const Prefab& p : particlePrefab) {
        // The first entry for a type decides, even if it fails to build. Its type must agree with
        // the one on the built ParticleObject, because the pool is searched by the latter and a
        // mismatch would create a new object for every request.
        if (p.particleType != particleType) continue;
        engine::GameObject* object = world().Instantiate(p.prefab, &transform());
        ParticleObject* effect = object ? object->GetComponent<ParticleObject>() : nullptr;
        if (!effect) {
            world().Destroy(object);
            return nullptr;
        }
        // Joins the pool only once the component is known to exist, as the search dereferences
        // every entry.
        particleObjects.push_back(effect);
        return effect;
    }
    return nullptr;
}

}  // namespace game

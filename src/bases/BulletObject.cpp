/*
 * Builds the single-object bullet and recolours its streak, which lets a pooled bullet serve a
 * different faction on each shot.
 */
#include "bases/BulletObject.h"

#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"

namespace game {

void BulletObject::Config(engine::Color color) {
    // A bullet without a renderer is left untinted.
    if (_particleSystemRenderer) _particleSystemRenderer->material().SetColor(Color, color);
}

engine::Template BulletObject::MakeTemplate() {
    return [](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root = world.CreateObject("Bullet", parent);
        auto* bullet = root->AddComponent<BulletObject>();
        bullet->_particleSystemRenderer = root->AddComponent<engine::MeshRenderer>("bullet");
        return root;
    };
}

}  // namespace game

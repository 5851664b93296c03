#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// One pooled bullet: a tinted streak that flies from the shooter to the target.
class BulletObject : public engine::Component {
public:
    // The particle tint property of the streak's material.
    static constexpr std::string_view Color = "_TintColor";

    // Editor data.
    engine::MeshRenderer* _particleSystemRenderer = nullptr;

    void Config(engine::Color color);

    // The bullet object template: "Bullet" with BulletObject and a MeshRenderer("bullet").
    static engine::Template MakeTemplate();
};

}  // namespace game

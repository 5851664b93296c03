#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace game {

// The stand a turret would be bought on. Nothing in the game places one yet; it keeps its
// collider at hand and takes a tint.
class TurrelPedestal : public engine::Component {
public:
    static constexpr std::string_view MeshColor = "_Color";

    // Editor data.
    engine::MeshRenderer* changeMeshRenderer = nullptr;

    void Awake() override;

    engine::Collider* Collider() const { return collider_; }
    void SetChangeMeshColor(engine::Color color);

private:
    engine::Collider* collider_ = nullptr;
};

}  // namespace game

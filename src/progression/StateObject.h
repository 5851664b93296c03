#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine

namespace game {

// One playable state's shape on the campaign map, with its owner's icon floating above it.
class StateObject : public engine::Component {
public:
    static constexpr float kSettleDuration = 0.2f;
    static constexpr float kPulseScale = 1.65f;
    static constexpr float kPulseDuration = 0.5f;

    // Editor data.
    game::StateType stateType = game::StateType::AZ;
    engine::SpriteRenderer* imageState = nullptr;

    // Spelled with the qualified type name inside this class: the member hides it.
    game::StateType StateType() const { return stateType; }
    engine::MeshRenderer* meshRenderer() const { return meshRenderer_; }

    void Awake() override;

    // The shape's colour, and the icon's picture and tint.
    void Config(engine::Color color, const std::string& icon, engine::Color iconColor);
    // The icon settles back to its size; the state to play next then beats on for ever.
    void Pulse(bool pulse);
    // Keeps the icon whole on the screen: one the screen's edge would cut moves inwards by
    // up to half its size (it still stands on its state), one further out is not shown.
    void FitIconInView(const engine::Camera& camera, float screenWidth, float screenHeight);

private:
    engine::MeshRenderer* meshRenderer_ = nullptr;
    engine::Vector3 iconHome_;
    bool iconHomeKnown_ = false;
};

}  // namespace game

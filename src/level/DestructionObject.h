#pragma once

#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "level/SavePosition.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

// A model that can fall apart: the intact model is swapped for loose fragments that an
// explosion throws about, and swapped back, every fragment in its starting pose. Bases
// and turrets break this way.
class DestructionObject : public engine::Component {
public:
    static constexpr float kParticleHeight = 3.0f;
    static constexpr float kExplosionForce = 20.0f;
    static constexpr float kExplosionRadius = 20.0f;
    static constexpr int kVibrationMs = 20;

    // Editor data.
    engine::GameObject* newObject = nullptr;
    std::vector<engine::GameObject*> brokenObjects;

    void Awake() override;

    void Broke();
    void Restore();
    bool IsBroked() const { return isBroke_; }

    const std::vector<engine::Rigidbody*>& Rigidbodies() const { return rigidbodies_; }
    const std::unordered_map<engine::Rigidbody*, SavePosition>& SavePositions() const {
        return savePositions_;
    }

private:
    bool isBroke_ = false;
    std::vector<engine::Rigidbody*> rigidbodies_;
    std::unordered_map<engine::Rigidbody*, SavePosition> savePositions_;
};

}  // namespace game

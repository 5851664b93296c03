#pragma once

#include <unordered_map>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class EnviromentStorage;
class HexCell;

// An invisible volume inside a state's template. Every map cell it passes through while
// the state shape descends becomes scenery of its terrain: out of play, raised a little,
// tinted, and, once the state stands, dressed with a prop (or, for water, no longer drawn).
// It goes with the template when the next state is built, and its props with it.
class BlockStateController : public engine::Component {
public:
    static constexpr float kMinCellHeight = 0.1f;
    static constexpr float kMaxCellHeight = 0.25f;
    static constexpr float kTintDuration = 0.1f;
    static constexpr float kDecorationDrop = 0.5f;

    // Editor data.
    DependencyContainer* dependencyContainerSO = nullptr;
    EnviromentStorage* enviromentStorageSO = nullptr;
    game::EnviromentType enviromentType = game::EnviromentType::Land;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Handler of StateGenerator::StateCreatedAction, which comes once per base landing.
    void SetEnviroment();

    const std::vector<HexCell*>& Cells() const { return cells_; }
    // The prop placed on a cell, by the cell's transform; none while it is bare.
    engine::GameObject* DecorationOn(engine::Transform* cell) const;
    const std::unordered_map<engine::Transform*, engine::GameObject*>& ObjectInCell() const {
        return objectInCell_;
    }

private:
    void TakeCell(HexCell& cell);

    std::vector<HexCell*> cells_;
    std::unordered_map<engine::Transform*, engine::GameObject*> objectInCell_;
};

}  // namespace game

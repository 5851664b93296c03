#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Animator;
class Collider;
class MeshRenderer;
class WorldLabel;
class Transform;
}  // namespace engine

namespace game {

class StringTable;
class UnitSkinController;
struct UnitSet;

// One figure of the merge board: a small stickman of one unit type with its level label.
// It only shows its type and answers the board's calls; every decision is the board's.
class UnitPedestal : public engine::Component {
public:
    static constexpr float kLift = 1.5f;
    static constexpr float kLiftDuration = 0.5f;
    static constexpr float kShakeDuration = 0.5f;
    static constexpr float kShakeStrength = 0.3f;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeRandomness = 90.0f;

    // Editor data.
    int materialChangeIndex = 0;
    engine::MeshRenderer* meshRenderer = nullptr;
    std::vector<engine::MeshRenderer*> defaultMeshRenderer;
    int idleIndex = 0;
    engine::Animator* animator = nullptr;
    engine::WorldLabel* unitLevelText = nullptr;
    engine::Transform* bodyTransform = nullptr;
    UnitSkinController* unitSkinController = nullptr;
    // The player texts: the label's words follow its language. None: "LVL. " and "MAX.".
    const StringTable* stringTableSO = nullptr;

    void Awake() override;
    void OnDestroy() override;

    const UnitSet* CurrencySet() const { return currencySet_; }
    void SetCurrencySet(const UnitSet* set) { currencySet_ = set; }
    game::UnitType UnitType() const { return unitType_; }
    void SetUnitType(game::UnitType type);
    engine::Collider* Collider() const { return collider_; }
    void SetCollider(engine::Collider* collider) { collider_ = collider; }
    bool IsBusy() const { return isBusy_; }
    void SetIsBusy(bool busy) { isBusy_ = busy; }
    float DefaultY() const { return defaultY_; }

    void SetStickmanColor(engine::Color color);
    // Hidden and free in the pool.
    void Reserve();
    // Shown on a point, busy.
    void Release();
    void SelectedToMarge();
    void DeselectedToMare();

    // "1", "2", "3", or the red "MAX." of a hero.
    std::string GetLevelFromType() const;

private:
    void WriteLabel();
    void TweenBodyHeight(float y);

    const UnitSet* currencySet_ = nullptr;
    float defaultY_ = 0;
    game::UnitType unitType_ = game::UnitType::Easy;
    engine::Collider* collider_ = nullptr;
    bool isBusy_ = false;
};

}  // namespace game

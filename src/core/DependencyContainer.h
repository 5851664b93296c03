#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace engine {
class Transform;
}

namespace game {

class BaseController;
class GamePanelController;
class HexGrid;
class PedestalController;
class UnitController;

// The run-time registry of the scene: the components several others must reach and the
// level's shared counters and flags. It points at scene objects but owns none of them,
// and nothing in it is saved.
class DependencyContainer {
public:
    static constexpr int kPaintLimit = 20;

    int CountUnionHex() const { return countUnionHex_; }
    void SetCountUnionHex(int value);
    int CountEnemyHex() const { return countEnemyHex_; }
    void SetCountEnemyHex(int value);

    int PaintAvialable() const { return paintAvialable_; }
    // A value above the limit while a level is in play asks the board for an automatic
    // spawn before it is capped; there is no lower bound.
    void SetPaintAvialable(int value);
    int PaintAvialableEnemy() const { return paintAvialableEnemy_; }
    void SetPaintAvialableEnemy(int value);

    PedestalController* PedestalContainer() const { return pedestalContainer_; }
    void SetPedestalContainer(PedestalController* board) { pedestalContainer_ = board; }
    UnitType UnionCurrencyHero() const { return unionCurrencyHero_; }
    void SetUnionCurrencyHero(UnitType hero) { unionCurrencyHero_ = hero; }
    engine::Transform* CameraViewStatePoint() const { return cameraViewStatePoint_; }
    void SetCameraViewStatePoint(engine::Transform* point) { cameraViewStatePoint_ = point; }
    engine::Vector3 CurrencyStatePlayerMap() const { return currencyStatePlayerMap_; }
    void SetCurrencyStatePlayerMap(engine::Vector3 position) { currencyStatePlayerMap_ = position; }
    engine::Vector3 BoarderTextureOffset() const { return boarderTextureOffset_; }
    void SetBoarderTextureOffset(engine::Vector3 offset) { boarderTextureOffset_ = offset; }
    // Border materials follow the offset itself rather than a copy of it.
    const engine::Vector3* BoarderTextureOffsetSource() const { return &boarderTextureOffset_; }
    bool InGame() const { return inGame_; }
    void SetInGame(bool inGame) { inGame_ = inGame; }
    bool BaseControlledUnion() const { return baseControlledUnion_; }
    void SetBaseControlledUnion(bool placed) { baseControlledUnion_ = placed; }
    game::GamePanelController* GamePanelController() const { return gamePanelController_; }
    void SetGamePanelController(game::GamePanelController* hud) { gamePanelController_ = hud; }
    BaseController* UnionBase() const { return unionBase_; }
    void SetUnionBase(BaseController* base) { unionBase_ = base; }
    BaseController* EnemyBase() const { return enemyBase_; }
    void SetEnemyBase(BaseController* base) { enemyBase_ = base; }
    game::HexGrid* HexGrid() const { return hexGrid_; }
    void SetHexGrid(game::HexGrid* grid) { hexGrid_ = grid; }
    // The roster's own list, shared so that target searches see units as they are pooled.
    std::vector<UnitController*>* UnitControllers() const { return unitControllers_; }
    void SetUnitControllers(std::vector<UnitController*>* units) { unitControllers_ = units; }

    // Rearranges the list in place into a random single cycle: every element moves (two
    // elements always swap). Any list with size() and operator[] will do.
    template <class List>
    static List& Shuffle(List& list, engine::Random& random) {
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            auto j = static_cast<std::size_t>(random.Range(0, static_cast<int>(i)));
            using std::swap;
            swap(list[j], list[i]);
        }
        return list;
    }
    // For callers without a generator of their own: a fresh clock-seeded one.
    template <class List>
    static List& Shuffle(List& list) {
        engine::Random random = engine::Random::FromClock();
        return Shuffle(list, random);
    }

private:
    void RefreshProgressBar() const;

    int countUnionHex_ = 0;
    int countEnemyHex_ = 0;
    int paintAvialable_ = 0;
    int paintAvialableEnemy_ = kPaintLimit;
    PedestalController* pedestalContainer_ = nullptr;
    UnitType unionCurrencyHero_ = UnitType::None;
    engine::Transform* cameraViewStatePoint_ = nullptr;
    engine::Vector3 currencyStatePlayerMap_;
    engine::Vector3 boarderTextureOffset_;
    bool inGame_ = false;
    bool baseControlledUnion_ = false;
    game::GamePanelController* gamePanelController_ = nullptr;
    BaseController* unionBase_ = nullptr;
    BaseController* enemyBase_ = nullptr;
    game::HexGrid* hexGrid_ = nullptr;
    std::vector<UnitController*>* unitControllers_ = nullptr;
};

}  // namespace game

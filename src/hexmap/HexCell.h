#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/TweenId.h"
#include "hexmap/Border.h"
#include "hexmap/HexCoordinates.h"
#include "hexmap/HexDirection.h"

namespace engine {
class Collider;
class GameObject;
class Material;
class MeshRenderer;
class TweenManager;
}  // namespace engine

namespace game {

class DependencyContainer;
class GroupingStorage;
class HexGrid;
class PlayerStorage;
class StateStorage;
class TurrelController;

// One hexagon of the map. Created once by the grid and reset for every level; whether it
// takes part in a level is decided by the shapes that pass through its trigger.
class HexCell : public engine::Component {
    // Declared first so that what a change of owner reads of the cell shares a cache line.
    game::ControlType controlType_ = game::ControlType::Neutral;
    game::CellState cellState_ = game::CellState::None;
    game::ControlType preCellControl_ = game::ControlType::Neutral;
    bool isEmpty_ = false;
    // Whether a border shows, for a cell outside a grid; a grid keeps it in its own entry.
    bool isBoarder_ = false;
    uint8_t hexDirectionCount_ = 0;
    // The border entry of each side (-1: none): the first one, the only one that ever shows.
    std::array<int8_t, 6> sideBorder_{-1, -1, -1, -1, -1, -1};
    int gridIndex_ = -1;
    HexGrid* grid_ = nullptr;
    TurrelController* objectInCell_ = nullptr;
    std::array<game::HexDirection, 6> hexDirections_{};

public:
    // The material colour property of a border segment.
    static constexpr std::string_view DottedColor = "_Color";
    static constexpr int kNoDistance = 2147483647;

    // Editor data, set by the cell template.
    DependencyContainer* dependencyContainerSO = nullptr;
    GroupingStorage* groupingStorageSO = nullptr;
    StateStorage* stateStorageSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    std::vector<engine::Collider*> cellColliders;
    engine::Color defaultColor = engine::Color::white();
    // One segment per side; set before the cell wakes and fixed from then on. The grid that
    // takes the cell in gives each side's first entry its copy of the border model.
    std::vector<Border> borders;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Map membership and looks.
    bool IsEmpty() const { return isEmpty_; }
    // An empty cell's hexagon sinks out of sight; a map cell's stands at height 0.
    void SetIsEmpty(bool empty);
    bool IsEnviroment() const { return isEnviroment_; }
    void SetIsEnviroment(bool enviroment);
    bool IsBoarder() const;
    engine::MeshRenderer* HexMeshRenderer() const { return meshRenderer; }
    void SetRenderer(bool enable);

    // Ownership.
    game::CellState CellState() const { return cellState_; }
    void SetCellState(game::CellState state);
    game::ControlType GetPrControl() const { return preCellControl_; }
    game::ControlType ControlType() const { return controlType_; }
    // Plain change of owner: no counters, no colours.
    void SetControlType(game::ControlType control);
    // Change of owner with the territory counters; `cellColor` is not used.
    void SetCellControl(game::ControlType control, engine::Color cellColor);
    TurrelController* ObjectInCell() const { return objectInCell_; }
    void SetObjectInCell(TurrelController* turret);

    // Colour and borders.
    void EnableHighlight(engine::Color color, float paintDuration, bool sphereEffect, bool updateBoards);
    void DisableHighlight();
    void UpdateBorders();
    void DisableBoards();

    // Neighbours.
    HexCell* GetNeighbor(game::HexDirection direction) const {
        return neighbors_[static_cast<size_t>(direction)];
    }
    void SetNeighbor(game::HexDirection direction, HexCell* cell);
    const std::array<HexCell*, 6>& Neighbors() const { return neighbors_; }
    HexCoordinates coordinates() const { return coordinates_; }
    // The six directions in value order, filled when the cell is created.
    std::span<const game::HexDirection> hexDirections() const {
        return {hexDirections_.data(), hexDirectionCount_};
    }

    int Elevation() const { return elevation_; }
    void SetElevation(int elevation);
    void RefreshPosition();
    engine::Vector3 Position() const;

    // Search bookkeeping. A cell of a grid keeps it in the grid's dense array.
    int Distance() const;
    void SetDistance(int distance);
    HexCell* PathFrom() const;
    void SetPathFrom(HexCell* cell);
    int SearchHeuristic() const;
    void SetSearchHeuristic(int heuristic);
    HexCell* NextWithSamePriority() const;
    void SetNextWithSamePriority(HexCell* cell);
    int SearchPriority() const;

    // The grid this cell belongs to and its slot in the grid's array; -1 outside a grid.
    HexGrid* grid() const { return grid_; }
    int gridIndex() const { return gridIndex_; }

private:
    friend class HexGrid;

    // The colour a shown border segment of this cell takes; false when the catalogue or the
    // campaign cannot name it.
    bool BorderColor(engine::Color& color) const;
    void ClaimForBase(engine::Collider& other, bool unionBase);
    void TweenMaterialColor(size_t material, engine::Color color, float duration);
    void KillMaterialTweens(size_t material);
    void NotifyGrid(bool bordersChanged, int oldCategory);
    int Category() const;
    // What deciding a border needs of the neighbour on a side.
    struct NeighborState {
        bool empty;
        game::ControlType control;
        TurrelController* turret;
    };
    // A side shows its segment when it faces other ownership or leaves the turret's zone.
    static bool ShowsSide(game::ControlType own, const TurrelController* turret, const NeighborState& n) {
        return (!n.empty && n.control != own) || (turret && n.turret != turret);
    }
    void FindSideBorders();
    int32_t LinkSlot(const HexCell* cell) const;
    HexCell* LinkCell(int32_t slot, HexCell* foreign) const;

    bool isEnviroment_ = false;
    std::array<HexCell*, 6> neighbors_{};
    HexCoordinates coordinates_;
    int elevation_ = -2147483647 - 1;

    // Search bookkeeping of a cell outside any grid, and links to cells of no grid.
    HexCell* pathFrom_ = nullptr;
    HexCell* nextWithSamePriority_ = nullptr;
    int searchHeuristic_ = 0;
    int distance_ = 0;

    bool inTurretList_ = false;
    // The colour the borders of a turret's cell were last drawn in, set only while a turret
    // stands on it.
    engine::Color turretBorderColor_;
    // The colour fade running on each of the two highlighted materials. Only the cell fades
    // them, one fade at a time, so stopping one needs its id and not a look-up by material
    // in the world's table of tween targets, which map creation fills with every cell's.
    std::array<engine::TweenId, 2> fades_{};
    // What a repaint reaches for, noted once so that a paint finds it in the cell: the world's
    // tweens, and the two faded materials of the renderer they were taken from (taken again if
    // `meshRenderer` is ever pointed elsewhere). On a big map each of the objects in between
    // would be a wait for memory before the next could be asked for.
    engine::TweenManager* tweens_ = nullptr;
    const engine::MeshRenderer* fadeRenderer_ = nullptr;
    std::array<engine::Material*, 2> fadeMaterials_{};
    engine::Material* FadeMaterial(size_t material);
    engine::TweenManager& Tweens();
};

}  // namespace game

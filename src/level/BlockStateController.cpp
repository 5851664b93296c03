/*
 * Works in two stages: trigger contacts collect cells and change their look at once, then the
 * state-created event dresses whatever has been collected. Membership in cells_ stops a cell from
 * being taken twice, and objectInCell_, keyed by the cell's transform, stops it from getting a
 * second prop. Both stages look up the same scenery set by terrain type and do without it if there
 * is none.
 */
#include "level/BlockStateController.h"

#include <algorithm>

#include "core/DependencyContainer.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "level/EnviromentStorage.h"
#include "level/StateGenerator.h"

namespace game {

void BlockStateController::OnEnable() {
    StateGenerator::StateCreatedAction.Subscribe(this, &BlockStateController::SetEnviroment);
}

void BlockStateController::OnDisable() {
    StateGenerator::StateCreatedAction.Unsubscribe(this, &BlockStateController::SetEnviroment);
}

engine::GameObject* BlockStateController::DecorationOn(engine::Transform* cell) const {
    auto it = objectInCell_.find(cell);
    return it == objectInCell_.end() ? nullptr : it->second;
}

void BlockStateController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Cell) || !dependencyContainerSO) return;
    HexGrid* grid = dependencyContainerSO->HexGrid();
    // The cell is found from the collider's position through the grid, not from the object that
    // was touched.
    HexCell* cell = grid ? grid->GetCell(other.transform().position()) : nullptr;
    // Repeated contact must not take the cell again, as that would draw a new random height.
    if (!cell || std::find(cells_.begin(), cells_.end(), cell) != cells_.end()) return;
    TakeCell(*cell);
}

void BlockStateController::TakeCell(HexCell& cell) {
    cells_.push_back(&cell);
    cell.SetIsEmpty(true);
    cell.SetIsEnviroment(true);
    // Emptying sinks the hexagon out of sight; scenery stands a little above the map instead.
    if (engine::MeshRenderer* hexagon = cell.HexMeshRenderer()) {
        engine::Transform& t = hexagon->transform();
        engine::Vector3 p = t.position();
        t.SetPosition({p.x, world().random().Range(kMinCellHeight, kMaxCellHeight), p.z});
    }
    // Water cells are shown at this stage as well; SetEnviroment hides them later.
    cell.SetRenderer(true);
    const EnviromentSet* set =
        enviromentStorageSO ? enviromentStorageSO->GetEnviromentSet(enviromentType) : nullptr;
    if (set) cell.EnableHighlight(set->CellsColor(), kTintDuration, true, true);
}

void BlockStateController::SetEnviroment() {
    // Hiding comes before the early return, so water disappears even when its set is missing or
    // has no props.
    if (enviromentType == EnviromentType::Water)
        for (HexCell* cell : cells_) cell->SetRenderer(false);
    const EnviromentSet* set =
        enviromentStorageSO ? enviromentStorageSO->GetEnviromentSet(enviromentType) : nullptr;
    if (!set || set->EnviromentObjects().empty()) return;
    const std::vector<engine::Template>& props = set->EnviromentObjects();
    for (HexCell* cell : cells_) {
        engine::Transform* key = &cell->transform();
        // A repeated event leaves dressed cells as they are and fills only the bare ones.
        if (objectInCell_.contains(key)) continue;
        // The upper bound is the list's size, so this relies on the integer Range leaving it out.
        const engine::Template& prop =
            props[static_cast<size_t>(world().random().Range(0, static_cast<int>(props.size())))];
        engine::GameObject* placed = world().Instantiate(prop, &transform());
        if (!placed) continue;
        placed->transform().SetPosition(key->position() - engine::Vector3::up() * kDecorationDrop);
        // Only the first child turns, and only about the vertical axis; the prop's root keeps its
        // own rotation.
        if (set->RandomRotateChild() && placed->transform().childCount() > 0) {
            engine::Transform* child = placed->transform().GetChild(0);
            engine::Vector3 e = child->localEulerAngles();
            child->SetLocalEulerAngles({e.x, world().random().Range(0.0f, 360.0f), e.z});
        }
        objectInCell_[key] = placed;
    }
}

}  // namespace game

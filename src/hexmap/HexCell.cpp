/*
 * Keeps one cell's occupancy, owner, state, turret, neighbours and colour fades, and tells its
 * grid when they change. A setter that alters what Category() reads takes the old category first,
 * writes the fields, then passes the old value on through NotifyGrid. Search values and the shown
 * borders live in the grid's node array while the cell has a grid, and in the cell's own fields
 * otherwise, so the accessors branch on grid_. Colour changes go through EnableHighlight and
 * DisableHighlight, which stop the running fades before starting new ones.
 */
#include "hexmap/HexCell.h"

#include <bit>

#include "bases/BaseController.h"
#include "bases/TurrelController.h"
#include "core/DependencyContainer.h"
#include "core/Tags.h"
#include "effects/ParticleController.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenManager.h"
#include "hexmap/HexDirectionExtensions.h"
#include "hexmap/HexGrid.h"
#include "hexmap/HexGridIndex.h"
#include "hexmap/HexMetrics.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "units/GroupingStorage.h"

namespace game {
using engine::Color;
using engine::Vector3;

namespace {
constexpr float kSunkenHeight = -15.0f;
constexpr float kHighlightOffDuration = 0.5f;
constexpr float kBaseClaimDuration = 0.5f;
// The highlight touches the cell's two coloured materials in this order.
constexpr size_t kMaterialA = 2;
constexpr size_t kMaterialB = 0;
// Border entries are numbered in a byte; a template carries six.
constexpr size_t kMaxBorderEntry = 127;

// The base that owns a collider: on the collider's own object or one of its parents.
BaseController* BaseOf(engine::Collider& collider) {
    for (engine::Transform* t = &collider.transform(); t; t = t->parent())
        if (auto* base = t->gameObject().GetComponent<BaseController>()) return base;
    return nullptr;
}
}  // namespace

void HexCell::Awake() {
    for (int d = 0; d < kHexDirectionCount; ++d)
        hexDirections_[static_cast<size_t>(d)] = static_cast<game::HexDirection>(d);
    // The count is zero until this point, so hexDirections() is an empty span and the loop in
    // UpdateBorders does nothing before the cell wakes.
    hexDirectionCount_ = kHexDirectionCount;
    tweens_ = &world().tweens();
    FindSideBorders();
    DisableBoards();
}

void HexCell::FindSideBorders() {
    sideBorder_.fill(-1);
    // The bound keeps the highest stored index at 126, which fits the int8_t entries of
    // sideBorder_.
    for (size_t i = 0; i < borders.size() && i < kMaxBorderEntry; ++i) {
        auto side = static_cast<size_t>(borders[i].hexDirection);
        // The first entry of a side wins: if entries 2 and 6 both name the same side, 2 is stored
        // and 6 is passed over.
        if (side < sideBorder_.size() && sideBorder_[side] < 0) sideBorder_[side] = static_cast<int8_t>(i);
    }
}

// A State shape must reach the cell before a base does: a base entering a cell that is still empty
// is ignored, and nothing here tries the claim again later.
void HexCell::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& object = other.gameObject();
    if (object.CompareTag(Tags::State)) {
        SetIsEmpty(false);
        return;
    }
    bool unionBase = object.CompareTag(Tags::UnionBase);
    if ((unionBase || object.CompareTag(Tags::Base)) && !isEmpty_) ClaimForBase(other, unionBase);
}

void HexCell::ClaimForBase(engine::Collider& other, bool unionBase) {
    // May be null when no parent carries a base. The claim still goes through then, and only the
    // repaint at the end is skipped.
    BaseController* base = BaseOf(other);
    int oldCategory = Category();
    game::ControlType old = controlType_;
    // Whoever held the cell, the landing base takes it and counts it as new territory.
    preCellControl_ = controlType_;
    controlType_ = unionBase ? game::ControlType::Union : game::ControlType::Enemys;
    // Sent even when the owner stays the same, with the flag telling the grid whether borders are
    // affected.
    NotifyGrid(old != controlType_, oldCategory);
    if (dependencyContainerSO) {
        DependencyContainer& registry = *dependencyContainerSO;
        if (unionBase) {
            registry.SetCountUnionHex(registry.CountUnionHex() + 1);
            // The spawn cell goes to the base the registry names, while the collider's own base
            // supplies just the colour.
            if (BaseController* own = registry.UnionBase()) own->AddSpawnCell(this);
        } else {
            registry.SetCountEnemyHex(registry.CountEnemyHex() + 1);
            if (BaseController* own = registry.EnemyBase()) own->AddSpawnCell(this);
        }
    }
    if (base) EnableHighlight(base->Color(), kBaseClaimDuration, false, true);
}

// The hexagon is placed on every call, even when the flag already has this value, but the grid
// hears only of a real change. Neighbours' borders depend on this flag through ShowsSide, hence
// the true passed to NotifyGrid.
void HexCell::SetIsEmpty(bool empty) {
    int oldCategory = Category();
    bool changed = isEmpty_ != empty;
    isEmpty_ = empty;
    if (meshRenderer) {
        engine::Transform& hexagon = meshRenderer->transform();
        Vector3 p = hexagon.position();
        hexagon.SetPosition({p.x, empty ? kSunkenHeight : 0.0f, p.z});
        // The cell itself has moved only if the renderer sits on the cell's own object. With the
        // hexagon on a child, as HexCellTemplate builds it, this is skipped.
        if (&hexagon == &transform() && grid_) grid_->OnCellMoved();
    }
    if (changed) NotifyGrid(true, oldCategory);
}

void HexCell::SetIsEnviroment(bool enviroment) {
    isEnviroment_ = enviroment;
}

void HexCell::SetRenderer(bool enable) {
    if (meshRenderer) meshRenderer->SetEnabled(enable);
    for (engine::Collider* collider : cellColliders)
        if (collider) collider->SetEnabled(enable);
}

void HexCell::SetCellState(game::CellState state) {
    if (state == cellState_) return;
    int oldCategory = Category();
    cellState_ = state;
    // The state is part of the category but plays no role in ShowsSide, so no border is reported
    // as changed.
    NotifyGrid(false, oldCategory);
}

void HexCell::SetControlType(game::ControlType control) {
    int oldCategory = Category();
    bool changed = control != controlType_;
    // Written even when the owner stays the same: setting Union twice leaves Union as the previous
    // owner too.
    preCellControl_ = controlType_;
    controlType_ = control;
    if (changed) NotifyGrid(true, oldCategory);
}

void HexCell::SetCellControl(game::ControlType control, Color /*cellColor*/) {
    // Every capture is followed by a repaint of the hexagon: start fetching what stopping
    // its fades reads, and the grid's entries for this cell and its neighbours, all at once.
    if (tweens_)
        for (engine::TweenId fade : fades_) tweens_->Prefetch(fade);
    if (grid_) grid_->PrefetchChange(gridIndex_);
    game::ControlType old = controlType_;
    // Counters move only on a real change of owner. Enemys to Union gives the Union count +1 and
    // the enemy count -1, while Neutral to Union only adds 1.
    if (dependencyContainerSO && old != control) {
        DependencyContainer& registry = *dependencyContainerSO;
        if (control == game::ControlType::Union) {
            registry.SetCountUnionHex(registry.CountUnionHex() + 1);
            if (old == game::ControlType::Enemys) registry.SetCountEnemyHex(registry.CountEnemyHex() - 1);
        } else if (control == game::ControlType::Enemys) {
            registry.SetCountEnemyHex(registry.CountEnemyHex() + 1);
            if (old == game::ControlType::Union) registry.SetCountUnionHex(registry.CountUnionHex() - 1);
        }
    }
    // Must be read before the state and owner below are overwritten, since both feed the category.
    int oldCategory = Category();
    bool stateChanged = cellState_ != game::CellState::None;
    cellState_ = game::CellState::None;
    preCellControl_ = old;
    controlType_ = control;
    // A cell retaken by its own side can still have lost its state, so the grid is told of that as
    // well, with borders marked unchanged.
    if (old != control || stateChanged) NotifyGrid(old != control, oldCategory);
}

void HexCell::SetObjectInCell(TurrelController* turret) {
    if (turret == objectInCell_) return;
    objectInCell_ = turret;
    // The turret is not part of the category, so reading it after the write still yields the old
    // value.
    NotifyGrid(true, Category());
}

void HexCell::EnableHighlight(Color color, float paintDuration, bool sphereEffect, bool updateBoards) {
    // Stopping both fades first keeps two fades from writing different colours to one material.
    KillMaterialTweens(kMaterialA);
    KillMaterialTweens(kMaterialB);
    TweenMaterialColor(kMaterialA, color, paintDuration);
    TweenMaterialColor(kMaterialB, color, paintDuration);
    auto& paint = ParticleController::PlayParticleWitColorAction;
    if (sphereEffect && paint.count() > 0)
        paint.Raise(transform().position(), ParticleType::CellPaint, color);
    // Throttled by the sound's own limits: a crowd painting ticks, it does not roar.
    if (sphereEffect) SoundManager::PlaySomeSoundOnce.Raise(SoundType::CellTaken);
    if (updateBoards) HexGrid::UpdateBoardersAction.Raise();
}

void HexCell::DisableHighlight() {
    KillMaterialTweens(kMaterialB);
    KillMaterialTweens(kMaterialA);
    TweenMaterialColor(kMaterialA, defaultColor, kHighlightOffDuration);
    TweenMaterialColor(kMaterialB, defaultColor, kHighlightOffDuration);
}

engine::TweenManager& HexCell::Tweens() {
    // Before Awake the noted pointer is null, so the world is asked directly.
    return tweens_ ? *tweens_ : world().tweens();
}

engine::Material* HexCell::FadeMaterial(size_t material) {
    // The pointers are taken again only when meshRenderer changes, so a renderer's materials must
    // keep their addresses while it is in use. A renderer with a single material has no index 2,
    // which leaves that entry null, and the callers skip it.
    if (meshRenderer != fadeRenderer_) {
        fadeRenderer_ = meshRenderer;
        const size_t count = meshRenderer ? meshRenderer->materials().size() : 0;
        fadeMaterials_ = {kMaterialA < count ? &meshRenderer->materialAt(kMaterialA) : nullptr,
                          kMaterialB < count ? &meshRenderer->materialAt(kMaterialB) : nullptr};
    }
    return fadeMaterials_[material == kMaterialA ? 0 : 1];
}

void HexCell::KillMaterialTweens(size_t material) {
    if (!FadeMaterial(material)) return;
    engine::TweenId& fade = fades_[material == kMaterialA ? 0 : 1];
    // A finished fade's id no longer names a live tween, so this is a no-op then.
    if (fade.valid()) Tweens().Kill(fade);
    fade = {};
}

void HexCell::TweenMaterialColor(size_t material, Color color, float duration) {
    engine::Material* m = FadeMaterial(material);
    if (!m) return;
    // The fade holds the bare material pointer, so the material has to outlive it. The id is kept
    // so that KillMaterialTweens can stop it.
    fades_[material == kMaterialA ? 0 : 1] =
        Tweens().To([m] { return m->color(); }, [m](Color c) { m->SetColor(c); }, color, duration).id();
}

bool HexCell::BorderColor(Color& color) const {
    if (!groupingStorageSO) return false;
    const Grouping* grouping = nullptr;
    // A turret takes precedence over the owner, and its cell uses the grouping's ColorStickmans()
    // instead of Color(). On every false return `color` is left untouched.
    if (objectInCell_) {
        grouping = groupingStorageSO->GetGrouping(objectInCell_->GroupingType());
        if (!grouping) return false;
        color = grouping->ColorStickmans();
        return true;
    }
    if (controlType_ == game::ControlType::Union) {
        // A player's cell is outlined in the colour of the faction holding the state.
        if (!stateStorageSO || !playerStorageSO) return false;
        const State* state =
            stateStorageSO->Country().GetState(playerStorageSO->ConcretePlayer().CurrecyStateType());
        if (!state) return false;
        grouping = groupingStorageSO->GetGrouping(state->Grouping());
    } else {
        grouping = groupingStorageSO->GetGrouping(GroupingType::Union);
    }
    if (!grouping) return false;
    color = grouping->Color();
    return true;
}

bool HexCell::IsBoarder() const {
    // `shown` has a bit per side, so any set bit makes this a border cell.
    return grid_ ? grid_->nodes_[static_cast<size_t>(gridIndex_)].shown != 0 : isBoarder_;
}

void HexCell::UpdateBorders() {
    if (grid_) {
        grid_->RedrawBorders(gridIndex_, false);
        return;
    }
    // A cell of no grid has no segments drawn; it keeps only whether one would show.
    bool shows = false;
    // A neutral cell shows no border. For a Union cell, a neighbour held by Enemys shows the side,
    // and an empty neighbour does so only if this cell has a turret. A side without a neighbour or
    // a segment stays hidden.
    if (controlType_ != game::ControlType::Neutral) {
        for (size_t k = 0; k < hexDirectionCount_; ++k) {
            auto side = static_cast<size_t>(hexDirections_[k]);
            const HexCell* n = neighbors_[side];
            if (n && sideBorder_[side] >= 0 &&
                ShowsSide(controlType_, objectInCell_, {n->isEmpty_, n->controlType_, n->objectInCell_}))
                shows = true;
        }
    }
    isBoarder_ = shows;
}

void HexCell::DisableBoards() {
    isBoarder_ = false;
    if (grid_) grid_->HideBorders(gridIndex_);
}

void HexCell::SetNeighbor(game::HexDirection direction, HexCell* cell) {
    auto side = static_cast<size_t>(direction);
    auto back = static_cast<size_t>(HexDirectionExtensions::Opposite(direction));
    neighbors_[side] = cell;
    if (cell) cell->neighbors_[back] = this;
    // Each cell reports its own side to its own grid, as the two may belong to different grids or
    // to none.
    if (grid_) grid_->OnNeighborSet(*this, side, cell);
    if (cell && cell->grid_) cell->grid_->OnNeighborSet(*cell, back, this);
}

void HexCell::SetElevation(int elevation) {
    // The elevation starts at the lowest int, so a first call with 0 still gets past this test and
    // places the cell.
    if (elevation == elevation_) return;
    elevation_ = elevation;
    RefreshPosition();
}

// Needs an elevation set beforehand, because the initial lowest int would put the cell far below
// the map.
void HexCell::RefreshPosition() {
    Vector3 p = transform().localPosition();
    p.y = static_cast<float>(elevation_) * HexMetrics::elevationStep;
    transform().SetLocalPosition(p);
    if (grid_) grid_->OnCellMoved();
}

Vector3 HexCell::Position() const {
    return transform().localPosition();
}

// Turns a cell into the link stored in a node: its slot within this grid, or a marker for null and
// for a cell elsewhere. Called only when this cell has a grid.
int32_t HexCell::LinkSlot(const HexCell* cell) const {
    if (!cell) return HexCellNode::kNone;
    return cell->grid_ == grid_ ? cell->gridIndex_ : HexCellNode::kForeign;
}

// Reverses LinkSlot: 7 gives the grid's cell 7, -1 gives null, and -2 gives the pointer kept on
// this cell.
HexCell* HexCell::LinkCell(int32_t slot, HexCell* foreign) const {
    if (slot >= 0) return grid_->cells_[static_cast<size_t>(slot)];
    return slot == HexCellNode::kForeign ? foreign : nullptr;
}

int HexCell::Distance() const {
    if (!grid_) return distance_;
    const HexCellNode& n = grid_->nodes_[static_cast<size_t>(gridIndex_)];
    // A distance counts only in the search that wrote it: 10 stored in generation 4 reads as
    // kNoDistance in generation 5, so a new search need not clear the cells.
    return n.stamp == grid_->searchGeneration() ? n.distance : kNoDistance;
}

void HexCell::SetDistance(int distance) {
    if (!grid_) {
        distance_ = distance;
        return;
    }
    HexCellNode& n = grid_->nodes_[static_cast<size_t>(gridIndex_)];
    n.distance = distance;
    // Without the stamp, Distance() would go on treating the cell as undiscovered.
    n.stamp = grid_->searchGeneration();
}

HexCell* HexCell::PathFrom() const {
    if (!grid_) return pathFrom_;
    // Unlike Distance(), this makes no generation check, so a link left by an earlier search can
    // still be read.
    return LinkCell(grid_->nodes_[static_cast<size_t>(gridIndex_)].pathFrom, pathFrom_);
}

void HexCell::SetPathFrom(HexCell* cell) {
    // Kept even with a grid, since a node can only mark a foreign cell and LinkCell then needs
    // this pointer.
    pathFrom_ = cell;
    if (grid_) grid_->nodes_[static_cast<size_t>(gridIndex_)].pathFrom = LinkSlot(cell);
}

int HexCell::SearchHeuristic() const {
    return grid_ ? grid_->nodes_[static_cast<size_t>(gridIndex_)].heuristic : searchHeuristic_;
}

void HexCell::SetSearchHeuristic(int heuristic) {
    if (grid_) {
        grid_->nodes_[static_cast<size_t>(gridIndex_)].heuristic = heuristic;
    } else {
        searchHeuristic_ = heuristic;
    }
}

HexCell* HexCell::NextWithSamePriority() const {
    if (!grid_) return nextWithSamePriority_;
    return LinkCell(grid_->nodes_[static_cast<size_t>(gridIndex_)].next, nextWithSamePriority_);
}

void HexCell::SetNextWithSamePriority(HexCell* cell) {
    nextWithSamePriority_ = cell;
    if (grid_) grid_->nodes_[static_cast<size_t>(gridIndex_)].next = LinkSlot(cell);
}

// An undiscovered cell with heuristic 5 sums to -2147483644, a negative priority for which
// HexBucketQueue has no bucket.
int HexCell::SearchPriority() const {
    // Wraps like the 32-bit sum it stands for; only discovered cells are ever queued.
    return static_cast<int>(static_cast<uint32_t>(Distance()) + static_cast<uint32_t>(SearchHeuristic()));
}

int HexCell::Category() const {
    return HexGridIndex::CategoryOf(isEmpty_, controlType_, cellState_);
}

// Call it after the fields are written: the grid receives the cell itself for the new values and
// `oldCategory` for the former one.
void HexCell::NotifyGrid(bool bordersChanged, int oldCategory) {
    if (grid_) grid_->OnCellChanged(*this, oldCategory, bordersChanged);
}

}  // namespace game

/*
 * Runs the merge board from refill to drop. LoadUnits empties the points and starts UnitGenerator,
 * which fills free ones through CreatePedestalUnit with figures taken from the pool. Update passes
 * the pointer to DragUnit, which records the held figure, the merge candidate and the map cell,
 * and then to DropUnit, which turns those three into a merge, a deployment or a return home. A
 * figure's place is held twice, as its transform's parent and as its entry in pointsAvailable_, so
 * the two must agree. AutoSpawn is a separate timed path that spends paint without using a board
 * figure.
 */
#include "board/PedestalController.h"

#include <algorithm>

#include "bases/BaseController.h"
#include "board/UnitPedestal.h"
#include "core/DependencyContainer.h"
#include "core/Tags.h"
#include "effects/ParticleController.h"
#include "effects/SoundManager.h"
#include "effects/VibrationController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/WorldLabel.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "level/PaintGenerator.h"
#include "progression/PlayerStorage.h"
#include "ui/GamePanelController.h"
#include "units/GroupingStorage.h"
#include "units/UnitsController.h"
#include "units/UnitsStorage.h"

namespace game {
using engine::Vector3;

namespace {
// The board tells others only when someone is there to hear it.
template <typename Channel, typename... Args>
void RaiseIfHeard(Channel& channel, Args&&... args) {
    // The arguments are evaluated by the caller even when nobody listens; only the raise itself is
    // skipped.
    if (channel.count() > 0) channel.Raise(std::forward<Args>(args)...);
}

// Only these types are built ahead of need. A type left out still works, because
// GetFreeUnitPedestal creates figures on demand.
constexpr UnitType kPoolTypes[] = {UnitType::Easy, UnitType::Hard,  UnitType::Tank,
                                   UnitType::Nulk, UnitType::Vinom, UnitType::NulkBuster};
}  // namespace

void PedestalController::Awake() {
    if (dependencyContainerSO) dependencyContainerSO->SetPedestalContainer(this);
    // Six types at five figures each give up to 30 hidden figures; a type without a record or a
    // pedestal prefab adds none.
    for (UnitType type : kPoolTypes)
        for (int i = 0; i < kFiguresPerType; ++i) CreateUnitForPool(type);
}

void PedestalController::OnEnable() {
    LoadUnitsAction.Subscribe(this, &PedestalController::LoadUnits);
    AutoSpawnAction.Subscribe(this, &PedestalController::AutoSpawn);
}

void PedestalController::OnDisable() {
    LoadUnitsAction.Unsubscribe(this, &PedestalController::LoadUnits);
    AutoSpawnAction.Unsubscribe(this, &PedestalController::AutoSpawn);
}

// --- the pool and the points ------------------------------------------------------------

UnitPedestal* PedestalController::CreateUnitForPool(UnitType unitType) {
    const Unit* record = unitsStorageSO ? unitsStorageSO->GetUnit(unitType) : nullptr;
    engine::GameObject* object = record && record->UnitPrefabPedestal()
                                     ? world().Instantiate(record->UnitPrefabPedestal(), &transform())
                                     : nullptr;
    UnitPedestal* unit = object ? object->GetComponent<UnitPedestal>() : nullptr;
    if (!unit) return nullptr;
    unit->SetUnitType(unitType);
    object->transform().SetLocalScale(Vector3::one());
    // Hides the figure and marks it free before it joins the pool, so a search can hand it out at
    // once.
    unit->Reserve();
    unitsPool_.push_back(unit);
    ConfigUnitPedesta(unitType, unit);
    return unit;
}

// The colour comes from the Union grouping and is kept for UnitColor(). Without grouping data the
// figure keeps its present colour.
void PedestalController::ConfigUnitPedesta(UnitType unitType, UnitPedestal* unit) {
    const Grouping* own = groupingStorageSO ? groupingStorageSO->GetGrouping(GroupingType::Union) : nullptr;
    if (own) {
        unitColor_ = own->ColorStickmans();
        unit->SetStickmanColor(unitColor_);
    }
    unit->SetUnitType(unitType);
}

// The figure returned is not yet busy. Until the caller releases it, a second request for the same
// type can return the same one.
UnitPedestal* PedestalController::GetFreeUnitPedestal(UnitType unitType) {
    for (UnitPedestal* unit : unitsPool_)
        if (!unit->IsBusy() && unit->UnitType() == unitType) return unit;
    return CreateUnitForPool(unitType);
}

// The pointer leads into a vector, so it must be used before anything is added to
// pointsAvailable_.
std::pair<engine::Transform*, UnitPedestal*>* PedestalController::Entry(engine::Transform* point) {
    for (auto& entry : pointsAvailable_)
        if (entry.first == point) return &entry;
    return nullptr;
}

UnitPedestal* PedestalController::FigureOn(engine::Transform* point) const {
    for (const auto& entry : pointsAvailable_)
        if (entry.first == point) return entry.second;
    return nullptr;
}

// Points are tried in the order they were added. Null means that the board is full or that no
// points have been registered yet.
engine::Transform* PedestalController::FreePoint() const {
    for (const auto& [point, unit] : pointsAvailable_)
        if (!unit) return point;
    return nullptr;
}

// Finds the point through the figure's parent, so call it before reparenting and only for a figure
// still on the board. Reserve leaves the parent alone, and a reserved figure could otherwise clear
// a point that another figure now holds.
void PedestalController::FreePointOf(UnitPedestal* unit) {
    if (auto* entry = unit ? Entry(unit->transform().parent()) : nullptr) entry->second = nullptr;
}

int PedestalController::PriceOf(UnitType unitType) const {
    const Unit* record = unitsStorageSO ? unitsStorageSO->GetUnit(unitType) : nullptr;
    return record ? record->UnitPrice() : 0;
}

// None counts as a hero as well: a None figure cannot be merged, and a merge whose next type is
// None yields the level's hero.
bool PedestalController::IsHero(UnitType unitType) {
    return unitType == UnitType::Nulk || unitType == UnitType::Vinom || unitType == UnitType::NulkBuster ||
           unitType == UnitType::None;
}

// Without unit storage, an Easy or Hard figure deploys 3 units; every other type deploys one.
int PedestalController::CountToSpawn(UnitType unitType) const {
    if (unitType == UnitType::Easy || unitType == UnitType::Hard)
        return unitsStorageSO ? unitsStorageSO->CountSpawnUnits() : 3;
    return 1;
}

// Mission 3 still gives Vinom, while mission 4 draws from the three heroes. Without player storage
// the mission counts as 1.
UnitType PedestalController::GetRandomHero() {
    const int mission = playerStorageSO ? playerStorageSO->ConcretePlayer().PlayerCurrentMission() : 1;
    if (mission < kHeroFromMission) return UnitType::Vinom;
    static constexpr UnitType kHeroes[] = {UnitType::Nulk, UnitType::NulkBuster, UnitType::Vinom};
    return kHeroes[world().random().Range(0, 3)];
}

// --- a level ----------------------------------------------------------------------------

void PedestalController::LoadUnits() {
    margeCountTutorial_ = kMargeTutorialCount;
    // Drawn once per load, so every merge that reaches a hero during the level gives the same one.
    currencyHero_ = GetRandomHero();
    if (dependencyContainerSO) dependencyContainerSO->SetUnionCurrencyHero(currencyHero_);
    for (engine::Transform* point : pointsUnit) {
        auto* entry = Entry(point);
        // Points already known keep their entry and only lose their figure, so loading again does
        // not list a point twice.
        if (!entry) {
            pointsAvailable_.emplace_back(point, nullptr);
        } else {
            if (entry->second) entry->second->Reserve();
            entry->second = nullptr;
        }
    }
    // A pending automatic spawn ends here too, but keeps its handle (see AutoSpawn).
    StopAllRoutines();
    // Must follow the stop above; otherwise each further load would leave one more generator
    // filling the same board.
    StartRoutine(UnitGenerator());
}

engine::Routine PedestalController::UnitGenerator() {
    while (gameObject().activeInHierarchy()) {
        // The point is chosen before the wait and filled after it. A merge in the meantime places
        // its result on a point that was occupied, so it does not take this one. At 2.5 seconds
        // each, eight free points take 20 seconds.
        if (engine::Transform* point = FreePoint()) {
            RaiseIfHeard(PaintGenerator::StartReloadUnitAction, kReloadDuration);
            co_await engine::WaitForSecondsRealtime{kReloadDuration};
            // When no figure can be made the point stays free, no sound plays, and the loop tries
            // again after another wait.
            if (CreatePedestalUnit(UnitType::Easy, point))
                SoundManager::PlaySomeSoundOnce.Raise(SoundType::BoardEngine);
        } else {
            // A full board still has to wait here, or the loop would spin without ever giving
            // control back.
            co_await engine::WaitForSecondsRealtime{kFullBoardPoll};
        }
    }
}

UnitPedestal* PedestalController::CreatePedestalUnit(UnitType unitType, engine::Transform* point) {
    UnitPedestal* unit = GetFreeUnitPedestal(unitType);
    if (!unit) return nullptr;
    engine::Transform& t = unit->transform();
    // The parent is what FreePointOf later looks up, and the zero local position is what
    // RevertUnitsToPedestal returns the figure to.
    t.SetParent(point, false);
    t.SetLocalPosition(Vector3::zero());
    t.SetLocalRotation(engine::Quaternion::identity());
    if (auto* entry = Entry(point))
        entry->second = unit;
    else
        pointsAvailable_.emplace_back(point, unit);
    // Comes after placement, so the figure appears on its point, and marks it busy so that the
    // pool search passes over it.
    unit->Release();

    // Points the new figure at its nearest equal; on a tie the earlier point wins. The first Easy
    // figure has no partner and gives no hint, the second does. During a merge the dragged figure
    // is still selected, so the merged result gives no merge hint.
    if (margeCountTutorial_ > 0 && !selectedUnit_) {
        UnitPedestal* nearest = nullptr;
        float best = 0;
        for (const auto& [p, other] : pointsAvailable_) {
            if (!other || other == unit || other->UnitType() != unitType) continue;
            const float d = Vector3::Distance(other->transform().position(), t.position());
            if (!nearest || d < best) {
                nearest = other;
                best = d;
            }
        }
        if (nearest)
            RaiseIfHeard(GamePanelController::EnableTutrialAction, true, t.position() + kMargeHintLift,
                         nearest->transform().position() + kMargeHintLift, MoveType::Marge);
    }
    if (IsHero(unitType)) ShowDropHint(t.position());
    return unit;
}

void PedestalController::ShowDropHint(Vector3 from) {
    BaseController* own = dependencyContainerSO ? dependencyContainerSO->UnionBase() : nullptr;
    if (!own) return;
    RaiseIfHeard(GamePanelController::EnableTutrialAction, true, from, own->transform().position(),
                 MoveType::Drop);
}

// --- the finger ---------------------------------------------------------------------------

void PedestalController::Update() {
    if (!dependencyContainerSO || !dependencyContainerSO->InGame()) return;
    const engine::Input& input = world().input();
    if (input.GetMouseButtonDown()) DragUnit();
    // After a successful grab DragUnit can run twice in one frame. The first call disables the
    // figure's collider, so the second ray reaches whatever lies behind it.
    if (input.GetMouseButton() && selectedUnit_) {
        DragUnit();
    } else if (input.GetMouseButtonUp()) {
        DropUnit();
    } else {
        // An idle pointer, or a press that caught no figure, leaves the pending spawn alone. A
        // release cancels it even if nothing was held.
        return;
    }
    // Touching the board calls off a spawn that was waiting for the player to let it be.
    if (pendingSpawn_.valid()) {
        // Stopping the routine skips its own last line, so the handle is cleared here; AutoSpawn
        // refuses requests while it is valid.
        StopRoutine(pendingSpawn_);
        pendingSpawn_ = {};
    }
}

void PedestalController::SetUnitForMarge(UnitPedestal* unit) {
    // DragUnit calls this repeatedly while the finger rests on one figure; without this exit the
    // lift and shake would restart each time.
    if (unit == unitForMarge_) return;
    if (unitForMarge_) unitForMarge_->DeselectedToMare();
    unitForMarge_ = unit;
    // A figure of another type is stored but not lifted. DropUnit then finds a candidate, merges
    // nothing and sends the held figure home.
    if (unit && unit->UnitType() == selectedUnitType_) unit->SelectedToMarge();
}

void PedestalController::DragUnit() {
    if (!dependencyContainerSO || !dependencyContainerSO->BaseControlledUnion() || !mainCamera) return;
    const engine::Ray ray = mainCamera->ScreenPointToRay(world().input().mousePosition());
    // The inverted mask makes the ray skip the layers in layerIgnore. On a miss the last position
    // and targets stay, so a release then acts on what the ray last met.
    if (!world().physics().Raycast(ray, kRayLength, ~layerIgnore, raycastHit_)) return;
    engine::Collider* hit = raycastHit_.collider;
    const bool unitTag = hit->gameObject().CompareTag(Tags::Unit);
    if (!unitTag) {
        if (hit->gameObject().CompareTag(Tags::Cell) && selectedUnit_) {
            HexGrid* grid = dependencyContainerSO->HexGrid();
            // Without a grid there is no target cell, and a release over the map returns the
            // figure to its point.
            selectedCell_ = grid ? grid->GetCell(hit->transform().position()) : nullptr;
        } else if (!selectedUnit_) {
            selectedCell_ = nullptr;
            SetUnitForMarge(nullptr);
        } else {
            SetUnitForMarge(nullptr);
            selectedCell_ = nullptr;
        }
    }
    if (unitTag && !selectedUnit_) {
        RaiseIfHeard(GamePanelController::EnableTutrialAction, false, Vector3::zero(), Vector3::zero(),
                     MoveType::Drop);
        selectedUnit_ = hit;
        VibrationController::Vibrate(kGrabVibration);
        SoundManager::PlaySomeSoundOnce.Raise(SoundType::HumanJump);
        // Lets later rays pass through the held figure to what is under it. RevertUnitsToPedestal
        // or Release enables the collider again.
        hit->SetEnabled(false);
        if (auto* figure = hit->gameObject().GetComponent<UnitPedestal>()) {
            // Must be set before any candidate is chosen, since SetUnitForMarge compares against
            // it.
            selectedUnitType_ = figure->UnitType();
            // Carried over another figure, its label would sit on that one's: only the
            // figure on the board keeps its level shown.
            if (figure->unitLevelText) figure->unitLevelText->gameObject().SetActive(false);
        }
    }
    // The figure in hand is never its own candidate: the ray of the grab itself meets it,
    // and a drop straight onto the map would otherwise merge it with itself into a free,
    // stronger figure.
    if (unitTag && selectedUnit_ && hit != selectedUnit_)
        SetUnitForMarge(hit->gameObject().GetComponent<UnitPedestal>());
    // Only the position changes: the figure stays a child of its point, so it can still be freed
    // or put back from there.
    if (selectedUnit_) selectedUnit_->transform().SetPosition(raycastHit_.point + unitsOffset);
    ShowDeployMarker();
}

void PedestalController::ShowDeployMarker() {
    if (!deployMarker) return;
    HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
    // The troops of a drop come out of the player's own cell nearest the finger, which may
    // lie well away from it: the marker shows where before the finger lets go.
    HexCell* target = selectedUnit_ && selectedCell_ && !unitForMarge_ && grid
                          ? grid->FindNearUnionHex(selectedCell_->transform().position(), ControlType::Union)
                          : nullptr;
    // Moved before it is shown, so it does not appear at its previous cell.
    if (target) deployMarker->SetPosition(target->transform().position());
    deployMarker->gameObject().SetActive(target != nullptr);
}

void PedestalController::DropUnit() {
    UnitPedestal* figure = selectedUnit_ ? selectedUnit_->gameObject().GetComponent<UnitPedestal>() : nullptr;
    if (figure && selectedUnit_->gameObject().CompareTag(Tags::Unit)) {
        const UnitType type = figure->UnitType();
        const int price = PriceOf(type);
        // Every figure let go lands somewhere: back on its pedestal, on another, or on the map.
        SoundManager::PlaySomeSoundOnce.Raise(SoundType::PlayerFall);
        // A candidate takes precedence over a cell, matching the marker, which stays hidden while
        // there is one.
        if (unitForMarge_) {
            if (unitForMarge_->UnitType() == type) MargeUnits(figure, unitForMarge_);
        } else if (selectedCell_) {
            // Clearing the entry lets the generator refill the point and keeps the final revert
            // from touching the spent figure.
            FreePointOf(figure);
            figure->Reserve();
            HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
            // The same search as in ShowDeployMarker, so the troops are sent to the cell the
            // marker showed.
            HexCell* target =
                grid ? grid->FindNearUnionHex(selectedCell_->transform().position(), ControlType::Union)
                     : nullptr;
            VibrationController::Vibrate(kGrabVibration);
            SoundManager::PlaySomeSoundOnce.Raise(SoundType::Deploy);
            // Never refused for want of paint: the reserve may go below zero.
            if (dependencyContainerSO)
                dependencyContainerSO->SetPaintAvialable(dependencyContainerSO->PaintAvialable() - price);
            RaiseIfHeard(UnitsController::SpawnUnitAction, CountToSpawn(type),
                         target ? &target->transform() : nullptr, type, GroupingType::Union);
            selectedUnit_ = nullptr;
        }
    }
    // Runs after every outcome: it puts an unused figure back and clears the selection, the
    // candidate and the marker.
    RevertUnitsToPedestal();
}

void PedestalController::MargeUnits(UnitPedestal* selected, UnitPedestal* unitMarge) {
    const UnitType type = selected->UnitType();
    // The numeric order of UnitType is the merge order, so reordering the enum changes what merges
    // produce. A next type that is a hero is replaced by the level's own hero.
    const auto next = static_cast<UnitType>(static_cast<int>(type) + 1);
    const UnitType newType = IsHero(next) ? currencyHero_ : next;
    // Heroes are the top of the chain, and a figure cannot merge with itself; both cases only send
    // it home.
    if (IsHero(type) || selected == unitMarge) {
        RevertUnitsToPedestal();
        return;
    }
    engine::Transform* point = unitMarge->transform().parent();
    // Both points are freed, but only the candidate's is filled again. If the dragged figure's
    // entry stayed, its point would hold a hidden figure and never be refilled.
    FreePointOf(selected);
    FreePointOf(unitMarge);
    selected->Reserve();
    unitMarge->Reserve();
    CreatePedestalUnit(newType, point);
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::Merge);
    const Vector3 at = point ? point->position() : unitMarge->transform().position();
    if (ParticleController::PlayParticleAction.count() > 0) {
        ParticleController::PlayParticleAction.Raise(at + kPuffLift, ParticleType::MargePuff);
        // The new figure rises out of the puff in a shower of sparks: it has gone up a level.
        ParticleController::PlayParticleAction.Raise(at + kLevelUpLift, ParticleType::LevelUp);
    }
    // Counting from 3, the first two merges leave 2 and 1 and show the drop hint; the third leaves
    // 0, which also ends the merge hints in CreatePedestalUnit. A new hero gets its drop hint
    // whatever the count.
    --margeCountTutorial_;
    if (margeCountTutorial_ >= 1) ShowDropHint(at);
    if (IsHero(newType)) ShowDropHint(at);
}

void PedestalController::RevertUnitsToPedestal() {
    SetUnitForMarge(nullptr);
    // Resets every figure on the board, not just the held one, so no collider or label stays off.
    // Reserved figures are not listed here; Release restores theirs.
    for (const auto& [point, unit] : pointsAvailable_) {
        if (!unit) continue;
        unit->transform().SetLocalPosition(Vector3::zero());
        unit->transform().SetLocalRotation(engine::Quaternion::identity());
        if (unit->Collider()) unit->Collider()->SetEnabled(true);
        if (unit->unitLevelText) unit->unitLevelText->gameObject().SetActive(true);
    }
    selectedUnit_ = nullptr;
    selectedCell_ = nullptr;
    // Must follow the clearing above: with nothing selected, the marker hides.
    ShowDeployMarker();
}

// Puts back a single figure without touching the selection, its label or the point entries.
void PedestalController::RevertUnit(engine::Collider* unit) {
    if (!unit) return;
    unit->transform().SetLocalPosition(Vector3::zero());
    unit->transform().SetLocalRotation(engine::Quaternion::identity());
    unit->SetEnabled(true);
}

// --- automatic spawn ------------------------------------------------------------------------

void PedestalController::AutoSpawn() {
    // Requests do not queue: while one spawn is pending, further ones are dropped.
    if (pendingSpawn_.valid()) return;
    pendingSpawn_ = StartRoutine(AutoSpawnRoutine());
}

engine::Routine PedestalController::AutoSpawnRoutine() {
    co_await engine::WaitForSecondsRealtime{kAutoSpawnDelay};
    // Price, base and paint are read after the delay, so the decision uses their values at that
    // moment.
    const int price = PriceOf(UnitType::Easy);
    DependencyContainer* registry = dependencyContainerSO;
    BaseController* own = registry ? registry->UnionBase() : nullptr;
    // Unlike a drop, this spawn needs enough paint: at a price of 10, a reserve of 9 spawns
    // nothing and a reserve of 10 ends at 0.
    if (registry && registry->InGame() && registry->PaintAvialable() >= price) {
        registry->SetPaintAvialable(registry->PaintAvialable() - price);
        RaiseIfHeard(UnitsController::SpawnUnitAction, 1, own ? &own->transform() : nullptr, UnitType::Easy,
                     GroupingType::Union);
    }
    // Cleared whether or not a unit was spawned, so the next request is accepted.
    pendingSpawn_ = {};
}

}  // namespace game

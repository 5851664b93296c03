/*
 * Runs a turret from Config until it is free for the pool again. Config starts two routines that
 * share unitTarget_: FindTarget picks a unit or, failing that, shoots at a foreign cell, and
 * DamageTarget fires at the unit and lets it go once it is out of range. LateUpdate points the
 * aiming axis at the current target, and RotateTurrelToTarget swings the gun to the axis's heading
 * before a shot goes off. Spent health, a lost zone or the end of play all lead to DestroyTurrel,
 * which releases the cells and, after a delay, the turret itself.
 */
#include "bases/TurrelController.h"

#include <algorithm>
#include <utility>

#include "bases/BulletsController.h"
#include "core/DependencyContainer.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "hexmap/HexCell.h"
#include "level/DestructionObject.h"
#include "units/GroupingStorage.h"
#include "units/HealthBar.h"
#include "units/UnitController.h"
#include "units/UnitsStorage.h"

namespace game {
using engine::Vector3;

const Grouping* TurrelController::Faction() const {
    return groupingStorageSO ? groupingStorageSO->GetGrouping(groupingType_) : nullptr;
}

// Both routines loop on this, so they also end when the game stops running or the turret breaks,
// not just when the object is switched off.
bool TurrelController::InPlay() const {
    return gameObject().activeInHierarchy() && dependencyContainerSO && dependencyContainerSO->InGame() &&
           !isDestroyed_;
}

// False for an empty list, so it means something only once the zone has met its cells.
bool TurrelController::HasOwnCell() const {
    return std::any_of(cellsInRange_.begin(), cellsInRange_.end(),
                       [this](const HexCell* cell) { return cell->ControlType() == OwnControl(); });
}

void TurrelController::ShowHealthBar(bool show) {
    if (healthBarContainer) healthBarContainer->gameObject().SetActive(show);
}

void TurrelController::Config(game::GroupingType groupingType, HexCell* parentCell) {
    if (parentCell) parentCell->SetObjectInCell(this);
    ShowHealthBar(true);
    // This also stops a WaitForTurrelDisabled left from the turret's earlier use, which would
    // otherwise switch the newly placed turret off.
    StopAllRoutines();
    cellsInRange_.clear();
    // Cleared before the routines start: while it is set, InPlay is false and they would leave
    // their loops at once.
    isDestroyed_ = false;
    if (destructionObject) destructionObject->Restore();
    if (unitsStorageSO) {
        const int full = unitsStorageSO->turrel.TurrelHealth();
        // The bar gets its maximum first, so that SetTurrelHealth slides it to full on the right
        // scale.
        if (healthSlider) healthSlider->SetMaxValue(static_cast<float>(full));
        SetTurrelHealth(full);
    }
    // The faction must be stored before the tint and the routines below, since Faction, OwnControl
    // and the enemy search all read it.
    groupingType_ = groupingType;
    parentCell_ = parentCell;
    if (const Grouping* faction = Faction(); faction && changeMeshRenderer)
        changeMeshRenderer->material().SetColor("_Color", faction->ColorStickmans());
    StartRoutine(FindTarget());
    StartRoutine(DamageTarget());
}

void TurrelController::SetTurrelHealth(int value) {
    // A shot may cost more than is left: with 3 health and a cost of 5, value is -2, health_
    // becomes 0 and the turret breaks. With the default 500 health and cost of 5, a turret has 100
    // shots.
    health_ = std::max(value, 0);
    if (value <= 0) DestroyTurrel();
    if (healthSlider) healthSlider->TweenValue(static_cast<float>(health_), kHealthSlideDuration);
}

void TurrelController::Claim(HexCell& cell, float highlightDuration) {
    const Grouping* faction = Faction();
    const engine::Color color = faction ? faction->Color() : engine::Color::white();
    cell.SetCellControl(OwnControl(), color);
    cell.EnableHighlight(color, highlightDuration, true, true);
}

void TurrelController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Cell)) return;
    HexCell* cell = other.gameObject().GetComponent<HexCell>();
    if (!cell || cell->IsEmpty()) return;
    Claim(*cell, kClaimHighlightDuration);
    // Each cell of the zone, not just the one the turret stands on, names the turret as its object
    // until DestroyTurrel clears it.
    cell->SetObjectInCell(this);
    // A cell may enter the trigger more than once but is listed once, so it gets no extra weight
    // in the random pick of ShootToEnemyCell.
    if (std::find(cellsInRange_.begin(), cellsInRange_.end(), cell) == cellsInRange_.end())
        cellsInRange_.push_back(cell);
}

UnitController* TurrelController::FindNearEnemyUnit(float searchRange) const {
    return UnitController::NearestEnemy(dependencyContainerSO, transform().position(), groupingType_,
                                        searchRange);
}

engine::Routine TurrelController::FindTarget() {
    engine::RealtimeCadence cadence;
    while (InPlay()) {
        // A unit already held is kept while it is busy, even if another comes nearer; DamageTarget
        // drops it when it gets out of range. Cells are shot at only when the search finds no
        // unit.
        if (!unitTarget_ || !unitTarget_->IsBusy()) {
            unitTarget_ = FindNearEnemyUnit(range);
            if (!unitTarget_) ShootToEnemyCell();
        }
        co_await cadence.Next(world().time().unscaledTimeAsDouble(), kTargetSearchInterval);
    }
    // Both routines end here, and the second call does nothing because DestroyTurrel returns when
    // isDestroyed_ is set.
    DestroyTurrel();
}

engine::Routine TurrelController::DamageTarget() {
    // Four shots a second at any frame rate: the turret spends its health as fast, and
    // hurts the player's units as much, at 30 fps as at 60.
    engine::RealtimeCadence cadence;
    while (InPlay()) {
        if (unitTarget_) {
            // The 0.2 s turn fits inside the 0.25 s between shots, so one turn is due to end
            // before the next begins. A unit at exactly the range counts as out of it, and
            // FindTarget then looks for another.
            if (Vector3::Distance(transform().position(), unitTarget_->transform().position()) < range)
                RotateTurrelToTarget(kTurnDuration, [this] { ShootAtUnit(); });
            else
                unitTarget_ = nullptr;
        }
        // The wait comes before the zone check on purpose: Config has just emptied the cell list,
        // and a check made first could break the turret before its zone has met any cell.
        co_await cadence.Next(world().time().unscaledTimeAsDouble(), kFiringInterval);
        // A turret whose zone its side has lost entirely has nothing left to hold.
        if (!HasOwnCell()) break;
    }
    DestroyTurrel();
}

void TurrelController::ShootAtUnit() {
    // The shot runs at the end of the gun's turn, and the target may have been dropped by then.
    if (!unitTarget_ || !unitsStorageSO) return;
    // The shot that spends the last health still flies, because DestroyTurrel leaves unitTarget_
    // as it is.
    SetTurrelHealth(health_ - unitsStorageSO->turrel.AmountPaintShot());
    const Vector3 from = shootPoint ? shootPoint->position() : transform().position();
    BulletsController::ShootBulletAction.Raise(from, unitTarget_->transform().position(),
                                               kUnitBulletFlightTime, groupingType_, [this] {
                                                   // Whoever is the target when the bullet lands takes it.
                                                   if (unitTarget_) unitTarget_->GetDamage(damageForce);
                                               });
}

void TurrelController::ShootToEnemyCell() {
    // Shuffling makes the first foreign cell found a random one. The order of cellsInRange_
    // therefore carries no meaning.
    DependencyContainer::Shuffle(cellsInRange_, world().random());
    auto foreign = std::find_if(cellsInRange_.begin(), cellsInRange_.end(),
                                [this](const HexCell* cell) { return cell->ControlType() != OwnControl(); });
    // With the whole zone painted there is nothing to shoot, and no health is spent.
    if (foreign == cellsInRange_.end()) return;
    HexCell* cell = *foreign;
    // A shot at this cell is already on its way.
    if (&cell->transform() == cellTarget_) return;
    // Marks the shot as under way until the bullet lands. The turn of 0.2 s and the flight of 0.4
    // s outlast the 0.5 s between searches, so the next search can come upon the same cell and
    // must pass it over.
    cellTarget_ = &cell->transform();
    RotateTurrelToTarget(kTurnDuration, [this, cell] {
        if (unitsStorageSO) SetTurrelHealth(health_ - unitsStorageSO->turrel.AmountPaintShot());
        const Vector3 from = shootPoint ? shootPoint->position() : transform().position();
        // The cell is painted on arrival whatever became of the turret or the cell meanwhile.
        BulletsController::ShootBulletAction.Raise(from, cell->transform().position(), kCellBulletFlightTime,
                                                   groupingType_, [this, cell] {
                                                       cellTarget_ = nullptr;
                                                       Claim(*cell, kPaintHighlightDuration);
                                                   });
    });
}

// Turns the gun level to the axis's heading, read once at the start, and then runs the callback.
// The axis may be tilted towards its target, but only its yaw is used. Without a gun the callback
// runs at once, so the turret can still shoot.
void TurrelController::RotateTurrelToTarget(float duration, std::function<void()> callback) {
    if (!gunTransform) {
        if (callback) callback();
        return;
    }
    const float heading =
        axisTargetRotate ? axisTargetRotate->eulerAngles().y : gunTransform->eulerAngles().y;
    engine::Transform* gun = gunTransform;
    world()
        .tweens()
        .To([gun] { return gun->rotation(); }, [gun](engine::Quaternion q) { gun->SetRotation(q); },
            engine::Quaternion::Euler(0, heading, 0), duration)
        .SetEase(engine::Ease::Flash)
        .OnComplete([cb = std::move(callback)] {
            if (cb) cb();
        });
}

void TurrelController::OnEnable() {
    // The bar turns to the camera after the LateUpdates, while it is shown. The aiming
    // below turns the bar's sibling, not its parent, so the later turn changes nothing.
    if (healthBarContainer && cameraTransform && barFacing_ == engine::CameraFacing::kNone)
        barFacing_ = world().cameraFacing().Add(*this, *healthBarContainer, *cameraTransform, true);
}

void TurrelController::OnDisable() {
    world().cameraFacing().Remove(barFacing_);
}

void TurrelController::LateUpdate() {
    const Vector3 lift{0, kAimHeight, 0};
    // A unit goes before a cell here as it does in FindTarget, so the axis turns away from a cell
    // shot still in progress once a unit is found.
    if (unitTarget_) {
        if (axisTargetRotate) axisTargetRotate->LookAt(unitTarget_->transform().position() + lift);
    } else if (cellTarget_) {
        if (axisTargetRotate) axisTargetRotate->LookAt(cellTarget_->position() + lift);
    } else if (gunTransform) {
        // Nothing to aim at: the gun sweeps slowly round.
        const float step = kIdleSweepSpeed * world().time().deltaTime();
        gunTransform->SetLocalRotation(gunTransform->localRotation() *
                                       engine::Quaternion::AngleAxis(step, Vector3::up()));
    }
}

void TurrelController::DestroyTurrel() {
    if (isDestroyed_) return;
    ShowHealthBar(false);
    // The parent cell is cleared by itself, as it is in cellsInRange_ only if the trigger has met
    // it.
    if (parentCell_) parentCell_->SetObjectInCell(nullptr);
    for (HexCell* cell : cellsInRange_) cell->SetObjectInCell(nullptr);
    isDestroyed_ = true;
    if (destructionObject) destructionObject->Broke();
    StartRoutine(WaitForTurrelDisabled());
}

engine::Routine TurrelController::WaitForTurrelDisabled() {
    co_await engine::WaitForSecondsRealtime{kDisableDelay};
    // The claimed cells keep their owner; the pool may now place this turret again.
    gameObject().SetActive(false);
    // The turret counts as busy through the whole delay, so that the pool does not take it while
    // its broken model is still on show.
    isBusy_ = false;
}

}  // namespace game

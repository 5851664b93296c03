#include "units/UnitController.h"

#include <algorithm>
#include <utility>

#include "bases/BaseController.h"
#include "bases/BulletsController.h"
#include "core/DependencyContainer.h"
#include "core/Tags.h"
#include "effects/ParticleController.h"
#include "effects/SoundManager.h"
#include "effects/VibrationController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "ui/GamePanelController.h"
#include "units/GroupingStorage.h"
#include "units/HealthBar.h"
#include "units/UnitAnimatorController.h"
#include "units/UnitSkinController.h"
#include "units/UnitsStorage.h"

namespace game {
using engine::Vector3;

namespace {
// One plan in this many heads for the free cell nearest the unit's own base instead of
// the one nearest the unit, so that the home ground gets painted back.
constexpr int kHomePlanOdds = 10;
constexpr Vector3 kLookLift{0, 1, 0};

// The engine's tweens through a transform's accessors.
engine::TweenHandle MoveTo(engine::TweenManager& tweens, engine::Transform* t, Vector3 to, float duration) {
    return tweens.To([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, to, duration);
}
}  // namespace

void UnitController::Awake() {
    if (unitBodyTransform) defaultScale = unitBodyTransform->localScale();
}

void UnitController::OnEnable() {
    // The bar turns to the camera after the LateUpdates, so after this unit's own turn to
    // its target; hidden or not, as it always has.
    if (healthBarContainer && cameraTransform && barFacing_ == engine::CameraFacing::kNone)
        barFacing_ = world().cameraFacing().Add(*this, *healthBarContainer, *cameraTransform, false);
}

void UnitController::OnDisable() {
    world().cameraFacing().Remove(barFacing_);
    if (moveSequence.id().valid()) moveSequence.Kill();
    StopAllRoutines();
}

void UnitController::LateUpdate() {
    if (targetUnit) transform().LookAt(targetUnit->transform().position());
}

void UnitController::SetUnitType(game::UnitType type) {
    unitType = type;
    UpdateUnitParams();
}

void UnitController::SetUnitState(UnitState state) {
    unitState = state;
    UpdateUnitState();
}

// --- configuration ---------------------------------------------------------------------

void UnitController::UpdateUnitParams() {
    const Unit* unit = unitsStorageSO ? unitsStorageSO->GetUnit(unitType) : nullptr;
    if (!unit) return;
    unitHealth = unit->unitHealth;
    unitMaxHealth = unit->unitHealth;
    if (healthSlider) {
        healthSlider->SetMaxValue(static_cast<float>(unitHealth));
        healthSlider->SetValue(static_cast<float>(unitHealth));
    }
    unitSpeed = unit->unitSpeed;
    unitDurationPainting = unit->unitDurationPainting;
    unitPaintCellCount = unit->unitPaintCellCount;
    fightType = unit->fightType;
    waitForShoot = unit->waitForShoot;
    unitDamage = unit->unitDamage;
    StopSpray();
    Animate(UnitState::Wait);
}

void UnitController::Config() {
    engine::TweenManager& tweens = world().tweens();
    if (moveSequence.id().valid()) moveSequence.Kill();
    if (unitBodyTransform) tweens.KillTarget(unitBodyTransform);

    const Grouping* grouping = groupingStorageSO ? groupingStorageSO->GetGrouping(groupingType) : nullptr;
    groupingColor = grouping ? grouping->Color() : engine::Color::clear();
    if (transform().childCount() > 0)
        transform().GetChild(0)->gameObject().SetTag(Tags::UnitTagOf(groupingType));
    const int group = groupingType == game::GroupingType::Union ? kUnionContactGroup : kEnemyContactGroup;
    for (engine::Collider* collider : {unitBodyCollider, noticeCollider})
        if (collider) collider->SetContactGroup(group);

    const engine::Color body = grouping ? grouping->ColorStickmans() : engine::Color::white();
    auto paintBody = [&](engine::MeshRenderer* renderer) {
        if (!renderer) return;
        tweens.KillTarget(&renderer->material());
        renderer->material().SetColor(ColorStickmanString, body);
    };
    if (meshRenderer) {
        paintBody(meshRenderer);
    } else {
        for (engine::MeshRenderer* renderer : meshRenderers) paintBody(renderer);
    }
    if (particleSystemRenderer) particleSystemRenderer->material().SetColor(EmisColor, groupingColor);

    gameObject().SetActive(true);
    if (unitBodyTransform) unitBodyTransform->SetLocalScale(defaultScale);
    UpdateUnitParams();
    targetUnit = nullptr;

    const bool isUnion = groupingType == game::GroupingType::Union;
    BaseController* home = nullptr;
    if (dependencyContainerSO)
        home = isUnion ? dependencyContainerSO->UnionBase() : dependencyContainerSO->EnemyBase();
    if (home) basePosition = home->transform().position();
    enemyCell = isUnion ? ControlType::Enemys : ControlType::Union;
    unionControl = OwnControlType(groupingType);
    unionReserveState = ReservedCellState(groupingType);

    StartRoutine(CheckUnitState());
    // Stopped again by the first plan's release in this same spawn (see EnemyCheckerInRange).
    StartRoutine(EnemyCheckerInRange());
    if (unitSkinController) unitSkinController->SetUnitSet(isUnion);
}

void UnitController::UpdateUnitState() {
    switch (unitState) {
        case UnitState::Move: {
            HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
            if (grid) currencyCell = grid->FindCurrencyCell(transform().position());
            PlanNextPath();
            break;
        }
        case UnitState::Battle:
            Animate(UnitState::Painting);
            break;
        case UnitState::Happy:
            if (moveSequence.id().valid()) moveSequence.Kill();
            Animate(UnitState::Happy);
            break;
        default:
            break;
    }
}

// --- roaming ---------------------------------------------------------------------------

void UnitController::PlanNextPath() {
    HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
    if (!grid) return;
    HexCell* to = FindNextHex();
    {
        HexGrid::Path path = grid->Search(currencyCell, to, enemyCell);
        targetCell = to;
        hexPath.assign(path->begin(), path->end());
    }
    if (hexPath.size() > 1) {
        // Stop short of the searched cell now and then: the target becomes one of the free
        // cells around the second step, so units of one side fan out instead of queueing.
        HexCell* second = grid->GetCell(hexPath[hexPath.size() - 2]);
        std::vector<HexCell*> candidates{targetCell};
        if (second) {
            for (HexCell* n : second->Neighbors()) {
                if (!n || n->IsEmpty() || n == currencyCell || IsOwn(n) ||
                    n->CellState() == unionReserveState)
                    continue;
                candidates.push_back(n);
            }
        }
        int pick = world().random().Range(0, static_cast<int>(candidates.size()) - 1);
        targetCell = candidates[static_cast<size_t>(pick)];
        HexGrid::Path path = grid->Search(currencyCell, targetCell, enemyCell);
        hexPath.assign(path->begin(), path->end());
    }
    ClearReservedCells();
    if (!hexPath.empty()) {
        ReservedUnitCells();
        MoveToPath(true, true, nullptr);
    } else if (!MarchOnEnemyBase()) {
        StartNextStepWait();
    }
}

// With nothing left to paint that it can reach, a unit that only looked around would stand
// still for the rest of the level, and a side that holds the whole map could never finish
// it: it walks to the opposing base and attacks it instead.
bool UnitController::MarchOnEnemyBase() {
    HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
    if (!grid || !dependencyContainerSO->InGame()) return false;
    BaseController* base = groupingType == game::GroupingType::Union ? dependencyContainerSO->EnemyBase()
                                                                     : dependencyContainerSO->UnionBase();
    if (!base || !base->gameObject().activeInHierarchy()) return false;
    HexCell* to = base->GetCellNearToBase();
    HexCell* from = grid->FindCurrencyCell(transform().position());
    if (!to || !from) return false;
    // The full search, not the one that gives up at the first dead end: the frontier of a
    // map held by one side meets dead ends all over it, and a unit that gave up there would
    // stand at its base for the rest of the level while more units piled up on it.
    HexGrid::Path path = grid->Search(from, to, enemyCell);
    // The target alone is a way only from next door; from afar it means there is none, and a
    // unit never hits a base from afar: it keeps looking.
    if (path->empty() || (path->size() == 1 && from->coordinates().DistanceTo(to->coordinates()) > 1))
        return false;
    currencyCell = from;
    hexPath.assign(path->begin(), path->end());
    MoveToPath(false, false, [this, base] { RotateToBase(base); });
    return true;
}

HexCell* UnitController::FindNextHex() {
    HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
    if (!grid) return nullptr;
    Vector3 from = world().random().Range(0, kHomePlanOdds) == 0 ? basePosition : transform().position();
    return grid->FindNearNeutralHex(from, unionControl, unionReserveState, currencyCell);
}

void UnitController::ReservedUnitCells() {
    reservedCell.clear();
    if (!targetCell) return;
    reservedCell.push_back(targetCell);
    targetCell->SetCellState(unionReserveState);
    // A count of 0 or less never meets the limit and takes every eligible neighbour.
    const int limit = unitPaintCellCount - 1;
    int reserved = 0;
    for (HexCell* n : targetCell->Neighbors()) {
        if (reserved == limit) break;
        if (!n || n->CellState() != CellState::None || IsOwn(n) || n->IsEmpty()) continue;
        n->SetCellState(unionReserveState);
        reservedCell.push_back(n);
        ++reserved;
    }
}

void UnitController::ClearReservedCells() {
    if (moveSequence.id().valid()) moveSequence.Kill();
    moveSequence = {};
    StopAllRoutines();
    if (gameObject().activeInHierarchy()) StartRoutine(CheckUnitState());
    unitState = UnitState::Looking;
    UpdateUnitState();
    // Whoever reserved a cell since, its reservation ends here too.
    for (HexCell* cell : reservedCell)
        if (cell && cell->CellState() != CellState::None) cell->SetCellState(CellState::None);
}

void UnitController::MoveToPath(bool attack, bool findAfter, std::function<void()> callBack) {
    engine::TweenManager& tweens = world().tweens();
    if (moveSequence.id().valid()) {
        moveSequence.Kill();
        moveSequence = {};
    }
    Animate(UnitState::Wait);
    targetUnit = nullptr;
    moveCallBack_ = std::move(callBack);

    moveSequence = tweens.Sequence();
    std::reverse(hexPath.begin(), hexPath.end());
    HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
    HexCell* last = grid && !hexPath.empty() ? grid->GetCell(hexPath.back()) : nullptr;
    currencyPoint = 0;
    StopSpray();

    engine::Transform* self = &transform();
    const float height = self->position().y;
    walk_.cells.clear();
    walk_.targets.clear();
    walk_.next = 0;
    walk_.stepStarted = false;
    walk_.attack = attack;
    walk_.stepDuration = unitSpeed;
    walk_.sequence = moveSequence.id();
    HexCell* finalCell = nullptr;
    for (const HexCoordinates& coordinates : hexPath) {
        ++currencyPoint;
        HexCell* cell = grid ? grid->GetCell(coordinates) : nullptr;
        if (!cell) continue;
        const Vector3 at = cell->transform().position();
        if (cell == last) {
            finalCell = cell;
            continue;
        }
        walk_.cells.push_back(cell);
        walk_.targets.push_back({at.x, height, at.z});
    }
    if (!walk_.cells.empty()) {
        // All the steps before the last in one tween: a sequence with an entry per cell
        // costs every frame of the walk a pass over all of them.
        const float span = static_cast<float>(walk_.cells.size()) * unitSpeed;
        moveSequence.Append(
            tweens.To([] { return 0.0f; }, [this](float elapsed) { DriveWalk(elapsed); }, span, span)
                .SetEase(engine::Ease::Linear));
    }
    if (finalCell) {
        const Vector3 at = finalCell->transform().position();
        const Vector3 look = at + kLookLift;
        const Vector3 step{at.x, height, at.z};
        if (attack) {
            // The paint stop: from the cell before the target, facing it.
            moveSequence.AppendCallback([this, self, look] {
                self->LookAt(look);
                PlaySpray();
                Animate(UnitState::Painting);
                for (size_t i = 0; i < reservedCell.size(); ++i)
                    if (reservedCell[i]) reservedCell[i]->SetCellControl(unionControl, groupingColor);
                for (size_t i = 0; i < reservedCell.size(); ++i)
                    if (reservedCell[i])
                        reservedCell[i]->EnableHighlight(groupingColor, unitDurationPainting, true, true);
            });
            moveSequence.AppendInterval(unitDurationPainting);
        }
        moveSequence.Append(MoveTo(tweens, self, step, unitSpeed)
                                .SetEase(tweens.defaultEase)
                                .OnStart([this, self, look, attack] {
                                    if (!attack) self->LookAt(look);
                                    if (attack) GetDamage(1);
                                    Animate(UnitState::Move);
                                    StopSpray();
                                })
                                .OnComplete([this, finalCell] { currencyCell = finalCell; }));
    }
    moveSequence.OnStart([this] { Animate(UnitState::Move); });
    moveSequence.OnComplete([this, findAfter] {
        if (findAfter) StartNextStepWait();
        if (moveCallBack_) {
            std::function<void()> callBack = moveCallBack_;
            callBack();
        }
    });
}

// Each step turns the unit towards its cell as it begins, slides it there with the Flash
// ease over unitSpeed seconds and, on arrival, paints a foreign cell for one health, as a
// tween per step would; a death on arrival ends the walk there.
void UnitController::DriveWalk(float elapsed) {
    constexpr float kSlack = 1e-5f;
    engine::Transform& self = transform();
    const float s = walk_.stepDuration;
    while (walk_.next < walk_.cells.size()) {
        const size_t k = walk_.next;
        HexCell* cell = walk_.cells[k];
        const float begin = static_cast<float>(k) * s;
        if (!walk_.stepStarted) {
            if (elapsed + kSlack < begin) return;
            walk_.stepStarted = true;
            walk_.from = self.position();
            self.LookAt(cell->transform().position() + kLookLift);
        }
        const Vector3 to = walk_.targets[k];
        if (elapsed + kSlack < begin + s) {
            const float t = s > 0 ? (elapsed - begin) / s : 1.0f;
            self.SetPosition(
                Vector3::LerpUnclamped(walk_.from, to, engine::EaseValue(engine::Ease::Flash, t)));
            return;
        }
        self.SetPosition(to);
        walk_.next = k + 1;
        walk_.stepStarted = false;
        currencyCell = cell;
        if (walk_.attack && !IsOwn(cell)) {
            cell->EnableHighlight(groupingColor, unitDurationPainting, true, true);
            cell->SetCellControl(unionControl, groupingColor);
            GetDamage(1);
            if (!moveSequence.IsActive() || !(moveSequence.id() == walk_.sequence)) return;
        }
    }
}

engine::Routine UnitController::WaitForNextStep() {
    Animate(UnitState::Looking);
    StopSpray();
    co_await engine::WaitForSecondsRealtime{TimeToFindNewPath()};
    PlanNextPath();
}

engine::Routine UnitController::CheckUnitState() {
    while (gameObject().activeInHierarchy()) {
        co_await engine::WaitForSecondsRealtime{kWatchdogInterval};
        // A winner frozen at the level end keeps its victory pose: the freeze's release
        // restarts this watchdog, which would otherwise send units that were still on their
        // first path roaming again.
        if (unitState == UnitState::Happy) continue;
        if (!moveSequence.id().valid() && !_routineFindNextPath.valid()) StartNextStepWait();
    }
}

void UnitController::StartNextStepWait() {
    _routineFindNextPath = StartRoutine(WaitForNextStep());
}

float UnitController::TimeToFindNewPath() const {
    return unitsStorageSO ? unitsStorageSO->TimeToFindNewPath() : 1.0f;
}

bool UnitController::IsOwn(const HexCell* cell) const {
    return cell->ControlType() == unionControl;
}

// --- health and death ------------------------------------------------------------------

void UnitController::GetDamage(int damage) {
    unitHealth -= damage;
    if (unitHealth <= 0) {
        KillUnit();
        return;
    }
    if (gameObject().activeInHierarchy()) {
        if (healthSlider) healthSlider->TweenValue(static_cast<float>(unitHealth), kHealthSlideDuration);
    } else {
        ClearReservedCells();
    }
}

void UnitController::KillUnit() {
    ClearReservedCells();
    unitState = UnitState::Wait;
    if (targetUnit) {
        targetUnit->targetUnit = nullptr;
        targetUnit = nullptr;
    }
    if (isBusy) GamePanelController::AddUnitCountAction.Raise(groupingType, -1);
    ParticleController::PlayParticleAction.Raise(transform().position(), ParticleType::UnitDestroy);
    VibrationController::Vibrate(kDeathVibration);
    engine::Transform* self = &transform();
    // Grouped with the body's tweens: every call starts a shrink, and one still running from
    // a later call when the object is spawned again is dropped by Config instead of taking
    // the new unit off the map.
    world()
        .tweens()
        .To([self] { return self->localScale(); }, [self](Vector3 s) { self->SetLocalScale(s); },
            Vector3::zero(), kDeathShrinkDuration)
        .SetTarget(unitBodyTransform ? static_cast<const void*>(unitBodyTransform) : self)
        .OnComplete([this] {
            gameObject().SetActive(false);
            isBusy = false;
        });
}

// --- combat ----------------------------------------------------------------------------

void UnitController::OnTriggerEnter(engine::Collider& other) {
    EnemyContact(other);
}

void UnitController::EnemyContact(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::OpponentUnitTag(groupingType))) return;
    // Nor does a frozen winner pick a fight with a loser still shrinking away.
    if (unitState == UnitState::Battle || targetUnit || unitState == UnitState::BaseAttack ||
        unitState == UnitState::Happy)
        return;
    // The body is the first child of its unit.
    engine::Transform* parent = other.transform().parent();
    targetUnit = parent ? parent->gameObject().GetComponent<UnitController>() : nullptr;
    if (!targetUnit) return;
    ClearReservedCells();
    unitState = UnitState::Battle;
    UpdateUnitState();
    StartBattle(targetUnit);
}

void UnitController::StartBattle(UnitController* toUnit) {
    if (unitState == UnitState::BaseAttack) return;
    targetUnit = toUnit;
    PlaySpray();
    StartRoutine(fightType == game::FightType::ShortRange ? WaitBattleShort() : WaitBattleLong());
}

engine::Routine UnitController::WaitBattleShort() {
    // Blows and shots keep their pace per second at any frame rate (see RealtimeCadence).
    engine::RealtimeCadence cadence;
    while (targetUnit && unitHealth > 0 && targetUnit->unitHealth > 0 &&
           targetUnit->gameObject().activeInHierarchy() &&
           Vector3::Distance(transform().position(), targetUnit->transform().position()) <=
               kShortRangeBreakOff) {
        co_await cadence.Next(world().time().unscaledTimeAsDouble(), kShortRangeHitInterval);
        if (!targetUnit) continue;
        SoundManager::PlaySomeSoundOnce.Raise(SoundType::Blow);
        targetUnit->GetDamage(unitDamage);
    }
    EndBattle();
}

engine::Routine UnitController::WaitBattleLong() {
    // Distance only matters when the unit is about to shoot.
    engine::RealtimeCadence cadence;
    while (targetUnit && unitHealth > 0 && targetUnit->unitHealth > 0 &&
           targetUnit->gameObject().activeInHierarchy()) {
        co_await cadence.Next(world().time().unscaledTimeAsDouble(), waitForShoot);
        if (!targetUnit) continue;
        const Vector3 from = transform().position();
        const Vector3 to = targetUnit->transform().position();
        if (Vector3::Distance(from, to) > kLongRangeBreakOff) break;
        BulletsController::ShootBulletAction.Raise(from, to, kBulletFlightTime, groupingType, [this] {
            // Whoever the shooter fights when the bullet lands takes the hit.
            if (targetUnit) targetUnit->GetDamage(unitDamage);
        });
    }
    EndBattle();
}

void UnitController::EndBattle() {
    targetUnit = nullptr;
    ClearReservedCells();
    StartNextStepWait();
}

void UnitController::AttackEnemyBase(BaseController* baseController) {
    HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
    if (!baseController || !grid) return;
    HexCell* to = baseController->GetCellNearToBase();
    HexCell* from = grid->FindCurrencyCell(transform().position());
    currencyCell = from;
    {
        HexGrid::Path path = grid->HardSearch(from, to);
        hexPath.assign(path->begin(), path->end());
    }
    if (hexPath.empty()) {
        RotateToBase(baseController);
        return;
    }
    MoveToPath(false, false, [this, baseController] { RotateToBase(baseController); });
}

void UnitController::RotateToBase(BaseController* base) {
    transform().LookAt(base->transform().position());
    PlaySpray();
    Animate(UnitState::Painting);
    unitState = UnitState::BaseAttack;
    StartRoutine(DamageBase(base));
    base->ShowHealthBar(true);
}

engine::Routine UnitController::DamageBase(BaseController* base) {
    engine::RealtimeCadence cadence;
    while (base->BaseHealth() > 0 && unitHealth > 0) {
        co_await cadence.Next(world().time().unscaledTimeAsDouble(), kBaseHitInterval);
        SoundManager::PlaySomeSoundOnce.Raise(SoundType::BaseHit);
        base->GetDamage(kBaseHitDamage);
        GetDamage(kBaseHitCost);
    }
}

// Config starts it and the release at the start of the first plan, in the same spawn,
// stops it before its first wait ends: units meet enemies through their notice range only,
// which gives each type its own reach and costs no scan of the roster per unit. Restarting
// it after every release would switch it on for good.
engine::Routine UnitController::EnemyCheckerInRange() {
    while (unitHealth > 0 && dependencyContainerSO && dependencyContainerSO->InGame()) {
        co_await engine::WaitForSeconds{kEnemyCheckInterval};
        if (targetUnit) continue;
        UnitController* enemy = FindNearEnemyUnit(kEnemyCheckRange);
        if (enemy && enemy->unitBodyCollider) EnemyContact(*enemy->unitBodyCollider);
    }
}

UnitController* UnitController::FindNearEnemyUnit(float range) const {
    return NearestEnemy(dependencyContainerSO, transform().position(), groupingType, range);
}

UnitController* UnitController::NearestEnemy(const DependencyContainer* registry, Vector3 from,
                                             game::GroupingType side, float range) {
    const std::vector<UnitController*>* units = registry ? registry->UnitControllers() : nullptr;
    if (!units) return nullptr;
    UnitController* best = nullptr;
    float bestDistance = 0;
    for (UnitController* unit : *units) {
        if (!unit || !unit->isBusy || unit->groupingType == side) continue;
        float d = Vector3::Distance(from, unit->transform().position());
        if (d < range && (!best || d < bestDistance)) {
            best = unit;
            bestDistance = d;
        }
    }
    return best;
}

// --- looks -----------------------------------------------------------------------------

void UnitController::Animate(UnitState state) {
    if (animatorController) animatorController->SetAnimation(state);
}

void UnitController::PlaySpray() {
    if (paintingParticleSystem) paintingParticleSystem->Play();
}

void UnitController::StopSpray() {
    if (paintingParticleSystem) paintingParticleSystem->Stop();
}

}  // namespace game

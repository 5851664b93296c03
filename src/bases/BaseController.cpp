#include "bases/BaseController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "bases/BaseTriggerObject.h"
#include "bases/BulletsController.h"
#include "bases/TurrelController.h"
#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/Tags.h"
#include "effects/VibrationController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "level/DestructionObject.h"
#include "level/StateGenerator.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "units/GroupingStorage.h"
#include "units/HealthBar.h"
#include "units/UnitController.h"
#include "units/UnitsController.h"
#include "units/UnitsStorage.h"

namespace game {
using engine::Vector3;

void BaseController::Awake() {
    unitTypes_.clear();
    for (int t = static_cast<int>(UnitType::Easy); t <= static_cast<int>(UnitType::None); ++t)
        unitTypes_.push_back(static_cast<UnitType>(t));
    ShowHealthBar(false);
}

void BaseController::OnEnable() {
    // The bar turns to the camera after the LateUpdates, while it is shown.
    if (healthBaContainer && cameraTransform && barFacing_ == engine::CameraFacing::kNone)
        barFacing_ = world().cameraFacing().Add(*this, *healthBaContainer, *cameraTransform, true);
    StateGenerator::StateCreatedAction.Subscribe(this, &BaseController::StartBase);
    GameManager::LevelFinishAction.Subscribe(this, &BaseController::LevelFinish);
    if (destructionObject) destructionObject->Restore();
}

void BaseController::OnDisable() {
    world().cameraFacing().Remove(barFacing_);
    StateGenerator::StateCreatedAction.Unsubscribe(this, &BaseController::StartBase);
    GameManager::LevelFinishAction.Unsubscribe(this, &BaseController::LevelFinish);
}

BaseType BaseController::GetBaseType() const {
    return groupingType_ == game::GroupingType::Union ? BaseType::UnionBase : BaseType::EnemyBase;
}

engine::Color BaseController::Color() const {
    const Grouping* g = groupingStorageSO ? groupingStorageSO->GetGrouping(groupingType_) : nullptr;
    return g ? g->Color() : engine::Color::white();
}

const BaseSettings* BaseController::Settings() const {
    return gameStorageSO ? gameStorageSO->BalanceParameters().GetBaseSettings(GetBaseType()) : nullptr;
}

bool BaseController::InGame() const {
    return dependencyContainerSO && dependencyContainerSO->InGame();
}

bool BaseController::ScenarioRunning() const {
    return IsRoutineRunning(scenario_);
}

void BaseController::AddSpawnCell(HexCell* cell) {
    if (std::find(baseCellFromSpawn_.begin(), baseCellFromSpawn_.end(), cell) == baseCellFromSpawn_.end())
        baseCellFromSpawn_.push_back(cell);
}

void BaseController::ShowHealthBar(bool show) {
    if (healthBaContainer) healthBaContainer->gameObject().SetActive(show);
}

void BaseController::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& object = other.gameObject();
    if (!object.CompareTag(Tags::OpponentUnitTag(groupingType_))) return;
    if (object.layer() == unitPedestalLayer) return;
    engine::Transform* parent = other.transform().parent();
    UnitController* unit = parent ? parent->gameObject().GetComponent<UnitController>() : nullptr;
    if (unit) unit->AttackEnemyBase(this);
}

// --- start and change of hands ---------------------------------------------------------

void BaseController::StartBase() {
    PrepareBase();
    ShowHealthBar(false);
    StopScenario();
    if (groupingType_ != game::GroupingType::Union) StartEnemyBase();
    // Each landing of a level starts both bases, and a level end starts them again: the
    // gun of an earlier start is stopped first, so a base never runs two firing loops
    // (which would make it pay for two shots per pause and fall to its own gun).
    StopGun();
    targetSearch_ = StartRoutine(FindTarget());
    firing_ = StartRoutine(DamageTarget());
    if (gameStorageSO && gameStorageSO->BalanceParameters().overtimeFrom > 0)
        overtime_ = StartRoutine(Overtime());
}

void BaseController::StopGun() {
    if (targetSearch_.valid() && IsRoutineRunning(targetSearch_)) StopRoutine(targetSearch_);
    if (firing_.valid() && IsRoutineRunning(firing_)) StopRoutine(firing_);
    if (overtime_.valid() && IsRoutineRunning(overtime_)) StopRoutine(overtime_);
    targetSearch_ = {};
    firing_ = {};
    overtime_ = {};
}

void BaseController::PrepareBase() {
    if (const BaseSettings* settings = Settings()) {
        baseHealth_ = settings->BaseHealth();
        if (healthBarSlider) {
            healthBarSlider->SetMaxValue(static_cast<float>(baseHealth_));
            healthBarSlider->SetValue(static_cast<float>(baseHealth_));
        }
    }
    transform().SetLocalScale(Vector3::one());
    const Grouping* grouping = groupingStorageSO ? groupingStorageSO->GetGrouping(groupingType_) : nullptr;
    if (!transformFlag) return;
    engine::Transform* flag = transformFlag;
    auto flagHeight = [flag] { return flag->localPosition().y; };
    auto setFlagHeight = [flag](float y) {
        Vector3 p = flag->localPosition();
        flag->SetLocalPosition({p.x, y, p.z});
    };
    engine::TweenManager& tweens = world().tweens();
    // Lowered in the old colours, raised in the new ones.
    tweens.To(flagHeight, setFlagHeight, hideFlagPosY, kFlagMoveDuration).OnComplete([this, grouping] {
        engine::TweenManager& t = world().tweens();
        auto recolour = [&t](engine::MeshRenderer* renderer, int index, engine::Color to) {
            if (!renderer || index < 0 || static_cast<size_t>(index) >= renderer->materials().size()) return;
            engine::Material* m = &renderer->materialAt(static_cast<size_t>(index));
            t.To([m] { return m->color(); }, [m](engine::Color c) { m->SetColor(c); }, to, kRecolourDuration)
                .SetTarget(m);
        };
        if (grouping) {
            recolour(meshRendererMark, materialChangeMark, grouping->Color());
            recolour(meshRendererBuild, materialChangeBuikd, grouping->ColorBase());
            recolour(meshRendererBuild, materialChangeRoof, grouping->Color());
        }
        engine::Transform* f = transformFlag;
        t.To([f] { return f->localPosition().y; },
             [f](float y) {
                 Vector3 p = f->localPosition();
                 f->SetLocalPosition({p.x, y, p.z});
             },
             showFlagPosY, kFlagMoveDuration);
    });
}

void BaseController::LevelFinish(LevelResult result) {
    lossesInARow_ = result == LevelResult::Win ? 0 : lossesInARow_ + 1;
    if (result == LevelResult::Win) {
        groupingType_ = game::GroupingType::Union;
    } else if (stateStorageSO && playerStorageSO && groupingStorageSO) {
        const State* state =
            stateStorageSO->Country().GetState(playerStorageSO->ConcretePlayer().CurrecyStateType());
        const Grouping* owner = state ? groupingStorageSO->GetGrouping(state->Grouping()) : nullptr;
        if (owner) groupingType_ = owner->Type();
    }
    StartBase();
}

// --- enemy scenario -----------------------------------------------------------------------

void BaseController::StopScenario() {
    if (scenario_.valid()) StopRoutine(scenario_);
    scenario_ = {};
    if (turrelScenario_.valid()) StopRoutine(turrelScenario_);
    turrelScenario_ = {};
}

void BaseController::StartEnemyBase() {
    enemyHero_ = GetEnemyHero();
    StopScenario();
    enemySpawn_ = true;
    scenario_ = StartRoutine(EnemyBaseScenario());
    turrelCell_ = nullptr;
    const int from = gameStorageSO ? gameStorageSO->BalanceParameters().EnemyTurrelFromMission() : 0;
    if (from > 0 && DifficultyLevel() >= static_cast<float>(from))
        turrelScenario_ = StartRoutine(EnemyTurrelScenario());
}

// The turrets the catalogue describes come into play here: on later levels the enemy base
// keeps one standing on its side of the front, which paints its zone and fires at the
// player's units until its health (its ammunition) runs out or its zone is lost.
engine::Routine BaseController::EnemyTurrelScenario() {
    while (true) {
        const float delay = gameStorageSO ? gameStorageSO->BalanceParameters().EnemyTurrelDelay() : 20.0f;
        co_await engine::WaitForSecondsRealtime{std::max(delay, 1.0f)};
        if (!enemySpawn_ || !InGame()) break;
        // The turret placed last stands as long as its cell holds it.
        const TurrelController* standing = turrelCell_ ? turrelCell_->ObjectInCell() : nullptr;
        if (standing && !standing->IsDestroyed()) continue;
        turrelCell_ = TurrelCell();
        if (turrelCell_) UnitsController::SpawnTurrelAction.Raise(turrelCell_, groupingType_);
    }
    turrelScenario_ = {};
}

HexCell* BaseController::TurrelCell() const {
    HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
    BaseController* other = dependencyContainerSO ? dependencyContainerSO->UnionBase() : nullptr;
    if (!grid || !other) return nullptr;
    const Vector3 home = transform().position();
    const Vector3 towards = other->transform().position();
    return grid->NearestCellWhere(towards, [&](const HexCell& cell) {
        return !cell.IsEnviroment() && !cell.ObjectInCell() && cell.ControlType() == ControlType::Enemys &&
               Vector3::Distance(cell.transform().position(), home) <= kTurrelReach;
    });
}

UnitType BaseController::GetEnemyHero() {
    if (!unitsStorageSO) return UnitType::None;
    std::vector<UnitType> heroes;
    for (const Unit& unit : unitsStorageSO->units)
        if (unit.IsHero()) heroes.push_back(unit.UnitType());
    if (dependencyContainerSO) {
        auto player = std::find(heroes.begin(), heroes.end(), dependencyContainerSO->UnionCurrencyHero());
        if (player != heroes.end()) heroes.erase(player);
    }
    // Without a hero of its own the base fields none: every hero then leaves the draw.
    if (heroes.empty()) return UnitType::None;
    // The last candidate is never drawn: with two left, the first one always comes.
    int count = static_cast<int>(heroes.size());
    return heroes[static_cast<size_t>(world().random().Range(0, count - 1))];
}

UnitType BaseController::GetRandomUnitType() {
    if (!unitsStorageSO || !gameStorageSO || !playerStorageSO) return UnitType::None;
    engine::Random& random = world().random();
    const int roll = random.Range(0, 100);
    // The difficulty levels are whole numbers in the campaign; past it a step may fall
    // between two, which moves the thresholds by the nearest whole amount.
    const auto lowering = static_cast<int64_t>(std::lround(
        DifficultyLevel() *
        static_cast<float>(gameStorageSO->BalanceParameters().StrengtheninWithLevelEnemyUnits())));
    std::vector<UnitType> candidates;
    for (UnitType type : unitTypes_) {
        // A type without a record (None, normally) can never be drawn.
        const Unit* unit = unitsStorageSO->GetUnit(type);
        // In 64 bits: a high level times a strong tuning must not wrap around into a low threshold.
        if (unit && int64_t{unit->SpawnProbability()} - lowering < roll) candidates.push_back(type);
    }
    for (const Unit& unit : unitsStorageSO->units)
        if (unit.IsHero() && unit.UnitType() != enemyHero_) std::erase(candidates, unit.UnitType());
    const int index = random.Range(0, static_cast<int>(candidates.size()));
    if (candidates.empty()) return UnitType::None;
    DependencyContainer::Shuffle(candidates, random);
    const UnitType chosen = candidates[static_cast<size_t>(index)];
    // The enemy's paint is spent but never asked for: the spawn comes whatever it holds.
    if (dependencyContainerSO) {
        // Saturating: the budget only ever falls, and a long enough level would wrap it round.
        if (const Unit* unit = unitsStorageSO->GetUnit(chosen))
            dependencyContainerSO->SetPaintAvialableEnemy(static_cast<int>(std::max<int64_t>(
                int64_t{dependencyContainerSO->PaintAvialableEnemy()} - unit->UnitPrice(), INT_MIN)));
    }
    return chosen;
}

float BaseController::DifficultyLevel() const {
    if (!playerStorageSO) return 1.0f;
    const Player& player = playerStorageSO->ConcretePlayer();
    const int mission = player.PlayerCurrentMission();
    if (!gameStorageSO) return static_cast<float>(mission);
    // Without a campaign to place the state in, every level counts as one of it.
    int campaignLevel = 1, campaignLength = mission;
    if (stateStorageSO) {
        const std::vector<State>& states = stateStorageSO->Country().States();
        campaignLength = static_cast<int>(states.size());
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].StateType() == player.CurrecyStateType()) {
                campaignLevel = static_cast<int>(i) + 1;
                break;
            }
    }
    const BalanceParameters& balance = gameStorageSO->BalanceParameters();
    return balance.DifficultyCurve().Level(mission, campaignLevel, campaignLength,
                                           balance.DifficultyOffset(player.CurrecyStateType()),
                                           lossesInARow_);
}

engine::Routine BaseController::EnemyBaseScenario() {
    co_await engine::WaitForSecondsRealtime{kScenarioStartDelay};
    while (true) {
        if (!enemySpawn_) break;
        const EnenmyBaseParams* params =
            gameStorageSO ? &gameStorageSO->BalanceParameters().EnemyBaseParams() : nullptr;
        if (!params || !playerStorageSO) break;
        const float r =
            world().random().Range(params->MinSpawnUnitsDuration(), params->MaxSpawnUnitsDuration());
        const Player& player = playerStorageSO->ConcretePlayer();
        const float scale = gameStorageSO->BalanceParameters().SpawnPauseScale(player.CurrecyStateType());
        const float stretch =
            gameStorageSO->BalanceParameters().DifficultyCurve().PauseStretch(lossesInARow_);
        const float shortened = (r - params->MultiplierDifficulties() * DifficultyLevel()) * scale * stretch;
        // Floored, so that late levels (and the levels after the whole campaign is won) get
        // a steady stream instead of a request on every frame; a floor that the designers
        // set to nothing still leaves several frames between two requests.
        const float pause = std::max(shortened, std::max(params->MinSpawnPause(), kShortestSpawnPause));
        co_await engine::WaitForSecondsRealtime{pause};
        if (!InGame()) break;
        const UnitType type = GetRandomUnitType();
        if (type != UnitType::None)
            UnitsController::SpawnUnitAction.Raise(params->CountEnenmySpawn(), &transform(), type,
                                                   groupingType_);
    }
    scenario_ = {};
}

// --- gun -----------------------------------------------------------------------------------

UnitController* BaseController::FindNearEnemyUnit(float searchRange) const {
    return UnitController::NearestEnemy(dependencyContainerSO, transform().position(), groupingType_,
                                        searchRange);
}

engine::Routine BaseController::FindTarget() {
    engine::RealtimeCadence cadence;
    while (gameObject().activeInHierarchy() && InGame()) {
        // A live target is kept even when a nearer unit comes into range.
        if (!unitTarget_ || !unitTarget_->IsBusy()) unitTarget_ = FindNearEnemyUnit(range);
        co_await cadence.Next(world().time().unscaledTimeAsDouble(), kTargetSearchInterval);
    }
}

engine::Routine BaseController::DamageTarget() {
    // The designers' `rateOfFire` need not be a whole number of frames: the shots keep
    // their pace per second whatever the frame rate.
    engine::RealtimeCadence cadence;
    while (gameObject().activeInHierarchy() && InGame()) {
        const BaseSettings* settings = Settings();
        if (!settings) co_return;
        if (UnitController* target = unitTarget_) {
            if (Vector3::Distance(transform().position(), target->transform().position()) < range) {
                // Every shot costs the base its own health; a base can fall by its own fire.
                GetDamage(settings->DamageFromShoot());
                const Vector3 from = shootPoint ? shootPoint->position() : transform().position();
                const int damage = settings->UnitDamage();
                BulletsController::ShootBulletAction.Raise(from, target->transform().position(),
                                                           kBulletFlightTime, groupingType_, [this, damage] {
                                                               // Whoever is the target when the bullet lands
                                                               // takes it.
                                                               if (unitTarget_)
                                                                   unitTarget_->GetDamage(damage);
                                                           });
            } else {
                unitTarget_ = nullptr;
            }
        }
        // Read again for every shot: a base that fell by this shot now fires as the winner's.
        settings = Settings();
        if (!settings) co_return;
        co_await cadence.Next(world().time().unscaledTimeAsDouble(), settings->RateOfFire());
    }
}

engine::Routine BaseController::Overtime() {
    const BalanceParameters& balance = gameStorageSO->BalanceParameters();
    co_await engine::WaitForSecondsRealtime{balance.overtimeFrom};
    engine::RealtimeCadence cadence;
    while (gameObject().activeInHierarchy() && InGame() && baseHealth_ > 0) {
        GetDamage(balance.overtimeDamage);
        co_await cadence.Next(world().time().unscaledTimeAsDouble(), balance.overtimeInterval);
    }
}

// --- health and falling --------------------------------------------------------------------

void BaseController::GetDamage(int damage) {
    baseHealth_ = std::max(baseHealth_ - damage, 0);
    if (healthBarSlider) {
        healthBarSlider->KillTweens();
        healthBarSlider->TweenValue(static_cast<float>(baseHealth_), kHealthSlideDuration);
    }
    if (baseHealth_ != 0) {
        ShowHealthBar(true);
        return;
    }
    const LevelResult result = GetBaseType() == BaseType::UnionBase ? LevelResult::Lose : LevelResult::Win;
    DestroyBase();
    // Both bases hear the finish and restart at once, in the winner's colours, so by the
    // freeze this base already stands again with full health.
    GameManager::LevelFinishAction.Raise(result);
    UnitsController::FreezeAllUnitsAction.Raise(result);
    ShowHealthBar(false);
    baseOccupied_ = true;
}

void BaseController::DestroyBase() {
    VibrationController::Vibrate(kFallVibration);
    if (destructionObject) destructionObject->Broke();
    enemySpawn_ = false;
    StopScenario();
}

HexCell* BaseController::GetCellNearToBase() {
    std::vector<HexCell*> cells;
    for (BaseTriggerObject* zone : baseTriggerObjects) {
        if (!zone) continue;
        for (HexCell* cell : zone->GetHexCells())
            if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
    }
    if (cells.empty()) return nullptr;
    // As with the hero draw, the last cell is never chosen unless it is the only one.
    return cells[static_cast<size_t>(world().random().Range(0, static_cast<int>(cells.size()) - 1))];
}

}  // namespace game

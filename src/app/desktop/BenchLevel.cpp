/*
 * Decides when a level is ready to measure and keeps its crowd at a fixed size, reading the state
 * of both sides from the game's registry and asking for new units through a raised action.
 */
#include "app/desktop/BenchLevel.h"

#include "bases/BaseController.h"
#include "core/DependencyContainer.h"
#include "engine/World.h"
#include "scene/Game.h"
#include "units/UnitController.h"
#include "units/UnitsController.h"

namespace desktop {

bool BenchLevel::Settled() {
    game::DependencyContainer& registry = game_.registry();
    const double now = game_.world().time().unscaledTimeAsDouble();
    // Latches the first moment in game and is not reset here, so the four seconds run on the
    // unscaled clock from that moment.
    if (registry.InGame() && inGameSince_ < 0) inGameSince_ = now;
    return inGameSince_ >= 0 && now - inGameSince_ > 4.0 && registry.UnionBase() && registry.EnemyBase();
}

void BenchLevel::TopUp() {
    game::DependencyContainer& registry = game_.registry();
    game::BaseController* own = registry.UnionBase();
    game::BaseController* enemy = registry.EnemyBase();
    const auto* units = registry.UnitControllers();
    if (!own || !enemy || !units) return;
    int alive = 0;
    for (const game::UnitController* u : *units)
        if (u && u->IsBusy()) ++alive;
    const int missing = kUnits - alive;
    if (missing <= 0) return;
    // The enemy takes the odd unit: with 7 missing, Union gets 3 and the enemy 4.
    game::UnitsController::SpawnUnitAction.Raise(missing / 2, &own->transform(), game::UnitType::Hard,
                                                 game::GroupingType::Union);
    game::UnitsController::SpawnUnitAction.Raise(missing - missing / 2, &enemy->transform(),
                                                 game::UnitType::Hard, enemy->GroupingType());
}

}  // namespace desktop

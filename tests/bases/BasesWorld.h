#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bases/BaseController.h"
#include "bases/BaseTemplate.h"
#include "bases/BulletsController.h"
#include "core/GameManager.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "level/LevelWorld.h"
#include "level/StateGenerator.h"
#include "scene/SceneAssembly.h"
#include "units/UnitController.h"
#include "units/UnitsStorage.h"

namespace bases_test {

// A level in a headless world: the map (every cell open, as under a state covering the
// whole grid), the level lifecycle, the bullets, the shipped catalogue and tuning, and the
// two bases made from the game's template, created and hidden as the map generator does.
// Units are whatever a test puts into `units`, the list the registry publishes; the
// roster is not in the scene, so its channels are heard by the tests alone.
class BasesWorld : public level_test::LevelWorld {
public:
    // Where the two bases stand: well apart, so neither gun reaches the other's ground.
    static constexpr int kUnionColumn = 4, kUnionRow = 4;
    static constexpr int kEnemyColumn = 15, kEnemyRow = 15;

    BasesWorld() {
        std::string error;
        EXPECT_TRUE(unitsStorage.LoadFromFile(level_test::ContentPath("units.json"), error)) << error;
        // The bases' mechanics are shown on the numbers a new record is made with, not on
        // the designers' tuning of the day: 100 health, a shot every 0.5 s that costs the
        // base 10 and does 1 to the unit, and the enemy base's spawning defaults.
        game::BalanceParameters& balance = gameStorage.balanceParameters;
        balance.baseSettings = {game::BaseSettings{game::BaseType::UnionBase},
                                game::BaseSettings{game::BaseType::EnemyBase}};
        balance.enenmyBaseParams = game::EnenmyBaseParams{};
        balance.strengtheninWithLevelEnemyUnits = 5;
        balance.stateBalance.clear();
        registry.SetUnitControllers(&units);

        world.LoadScene([&](engine::World& w) {
            game::SceneAssembly steps(w, Assets(), scene);
            steps.UnitTemplates();
            steps.Lifecycle();
            bullets = steps.Bullets();
        });
        unionBase =
            world.Instantiate(game::BaseTemplate::Make(Assets()))->GetComponent<game::BaseController>();
        enemyBase =
            world.Instantiate(game::BaseTemplate::Make(Assets()))->GetComponent<game::BaseController>();
        unionBase->gameObject().SetActive(false);
        enemyBase->gameObject().SetActive(false);
        OpenAll();
    }

    // What the map generator does for a level: both bases shown on their cells with their
    // factions (the enemy base takes the state holder's, EnemyGroup_01 for WA), the cells
    // under them claimed, then one StateCreatedAction per landing (two in the game).
    // `inGame` stands for the level start, which comes before the landings.
    void PlaceBases(bool inGame = true, int landings = 2) {
        registry.SetInGame(inGame);
        Place(*unionBase, kUnionColumn, kUnionRow);
        Place(*enemyBase, kEnemyColumn, kEnemyRow);
        unionBase->SetGroupingType(game::GroupingType::Union);
        unionBase->gameObject().SetTag(game::Tags::UnionBase);
        unionBase->SetBaseOccupioed(false);
        registry.SetBaseControlledUnion(true);
        registry.SetUnionBase(unionBase);
        enemyBase->SetGroupingType(game::GroupingType::EnemyGroup_01);
        enemyBase->SetBaseOccupioed(false);
        registry.SetEnemyBase(enemyBase);
        Frame();  // the landing contacts
        for (int i = 0; i < landings; ++i) game::StateGenerator::StateCreatedAction.Raise();
    }

    // A unit of the catalogue's type that stands still where it is put: on the map and
    // counted as in use, but never configured, so it neither roams nor paints.
    game::UnitController* AddStandingUnit(game::UnitType type, game::GroupingType faction, engine::Vector3 at,
                                          int health) {
        const game::Unit* record = unitsStorage.GetUnit(type);
        engine::GameObject* object = world.Instantiate(record->unitPrefab);
        auto* unit = object->GetComponent<game::UnitController>();
        unit->SetUnitType(type);
        unit->groupingType = faction;
        unit->isBusy = true;
        unit->unitHealth = health;
        object->transform().GetChild(0)->gameObject().SetTag(game::Tags::UnitTagOf(faction));
        object->transform().SetPosition(at);
        registry.UnitControllers()->push_back(unit);
        return unit;
    }

    // The level's assets with the shipped catalogue.
    game::TemplateAssets Assets() {
        game::TemplateAssets assets = LevelWorld::Assets();
        assets.unitsStorage = &unitsStorage;
        return assets;
    }

    engine::Vector3 CellPosition(int column, int row) const {
        return Cell(column, row)->transform().position();
    }

    game::UnitsStorage unitsStorage;
    std::vector<game::UnitController*> units;
    game::BulletsController* bullets = nullptr;
    game::BaseController* unionBase = nullptr;
    game::BaseController* enemyBase = nullptr;

private:
    void Place(game::BaseController& base, int column, int row) {
        base.gameObject().SetActive(true);
        base.transform().SetPosition(CellPosition(column, row));
    }
};

}  // namespace bases_test

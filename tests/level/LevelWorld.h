/*
 * Builds a hex grid in a bare engine world for tests that need cells without the whole game. The
 * constructor loads tuning and terrain from the content folder, gives the cell template pointers
 * to the fixture's own storages, and creates the grid inside the scene callback. Tests then
 * address cells by column and row and step the world frame by frame. Channels and the vibration
 * controller are static state shared between tests, so the constructor sets them up afresh.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/DependencyContainer.h"
#include "core/GameStorage.h"
#include "effects/VibrationController.h"
#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Vibrator.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexCellTemplate.h"
#include "hexmap/HexGrid.h"
#include "level/EnviromentStorage.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "units/GroupingStorage.h"

namespace level_test {

// Pure channels for territory colours, so assertions can tell the sides apart.
inline const engine::Color kUnionColor{0, 0, 1, 1};
inline const engine::Color kEnemy1Color{1, 0, 0, 1};
inline const engine::Color kEnemy2Color{0, 1, 0, 1};
inline const engine::Color kEnemy3Color{1, 1, 0, 1};
inline const engine::Color kUnionBaseColor{0, 0, 0.6f, 1};
inline const engine::Color kEnemy1BaseColor{0.6f, 0, 0, 1};
inline const engine::Color kUnionStickmans{0, 0, 0.5f, 1};
inline const engine::Color kEnemy1Stickmans{0.5f, 0, 0, 1};
inline const engine::Color kCellColor{0.9f, 0.9f, 0.9f, 1};

// Climbs from this header through tests/level and tests to the project root, so the result does
// not depend on the working directory. Moving the header to another depth would break it.
inline std::filesystem::path ContentPath(const std::string& file) {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / file;
}

// Only Union and EnemyGroup_01 get separate base and stickman shades. The other two groups use one
// colour for all three, so an assertion on them cannot tell a base from a cell.
inline game::GroupingStorage TestGroupings() {
    game::GroupingStorage storage;
    auto add = [&](game::GroupingType type, engine::Color color, engine::Color base,
                   engine::Color stickmans) {
        game::Grouping g;
        g.groupingType = type;
        g.color = color;
        g.colorIcon = color;
        g.colorBase = base;
        g.colorStickmans = stickmans;
        storage.grouping.push_back(g);
    };
    add(game::GroupingType::Union, kUnionColor, kUnionBaseColor, kUnionStickmans);
    add(game::GroupingType::EnemyGroup_01, kEnemy1Color, kEnemy1BaseColor, kEnemy1Stickmans);
    add(game::GroupingType::EnemyGroup_02, kEnemy2Color, kEnemy2Color, kEnemy2Color);
    add(game::GroupingType::EnemyGroup_03, kEnemy3Color, kEnemy3Color, kEnemy3Color);
    return storage;
}

// A headless world with a map made of the game's cell template, the registry, the data
// assets, the shipped tuning and terrain, and a recording vibrator. The player's record is
// new: level 1, playing WA, which EnemyGroup_01 holds.
class LevelWorld : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit LevelWorld(uint64_t seed = 7)
        : world(seed),
          groupings(TestGroupings()),
          player(store, clock, &gameStorage),
          states(store, world.random()) {
        // Has to run before LoadScene, since clearing later would also drop whatever the new scene
        // subscribed.
        engine::ChannelBase::ClearAll();
        game::VibrationController::Init(&vibrator);
        std::string error;
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor. A failed load is reported and construction carries on.
        EXPECT_TRUE(gameStorage.LoadFromFile(ContentPath("tuning.json"), error)) << error;
        EXPECT_TRUE(terrain.LoadFromFile(ContentPath("terrain.json"), error)) << error;
        game::HexCellAssets assets;
        assets.dependencyContainer = &registry;
        assets.groupingStorage = &groupings;
        assets.stateStorage = &states;
        assets.playerStorage = &player;
        assets.defaultColor = kCellColor;
        world.LoadScene([&](engine::World& w) {
            engine::GameObject* object = w.CreateObject("HexGrid");
            engine::GameObject* container = w.CreateObject("Cells", &object->transform());
            grid = object->AddComponent<game::HexGrid>();
            grid->dependencyContainerSO = &registry;
            grid->hexGridContainer = &container->transform();
            grid->cellPrefab = game::HexCellTemplate::Make(assets);
        });
    }
    // The controller was given the address of a member. This body runs before members are
    // destroyed, so the pointer is dropped while it is still valid.
    ~LevelWorld() override { game::VibrationController::Init(nullptr); }

    // Cells are stored row by row: with 10 columns, column 3 of row 2 is index 23. The index is
    // not range-checked, and a column equal to CellCountX() lands on the next row's first cell.
    game::HexCell* Cell(int column, int row) const {
        return grid->cells()[static_cast<size_t>(row * grid->CellCountX() + column)];
    }
    // Every cell on the map, as a state shape covering the whole grid would leave it.
    void OpenAll() const {
        for (game::HexCell* cell : grid->cells()) cell->SetIsEmpty(false);
    }
    void Frame() { world.Step(kFrame); }

    // Declaration order is construction order: player and states take references to the store,
    // clock and random source, which therefore have to be declared above them.
    engine::World world;
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    engine::RecordingVibrator vibrator;
    game::DependencyContainer registry;
    game::GroupingStorage groupings;
    game::GameStorage gameStorage;
    game::PlayerStorage player;
    game::StateStorage states;
    game::EnviromentStorage terrain;
    game::HexGrid* grid = nullptr;
};

}  // namespace level_test

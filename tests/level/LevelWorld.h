#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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
#include "hexmap/HexGrid.h"
#include "level/EnviromentStorage.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "scene/GameScene.h"
#include "scene/SceneAssembly.h"
#include "support/TestAssets.h"
#include "support/TestContent.h"
#include "support/TestFactions.h"
#include "units/GroupingStorage.h"

namespace level_test {

// The shared test colours, factions and content paths, by their plain names.
using namespace testing_support;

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
        engine::ChannelBase::ClearAll();
        game::VibrationController::Init(&vibrator);
        std::string error;
        EXPECT_TRUE(gameStorage.LoadFromFile(ContentPath("tuning.json"), error)) << error;
        EXPECT_TRUE(terrain.LoadFromFile(ContentPath("terrain.json"), error)) << error;
        world.LoadScene(
            [&](engine::World& w) { grid = game::SceneAssembly(w, Assets(), scene).Grid(kCellColor); });
    }
    ~LevelWorld() override { game::VibrationController::Init(nullptr); }

    game::HexCell* Cell(int column, int row) const {
        return grid->cells()[static_cast<size_t>(row * grid->CellCountX() + column)];
    }
    // Every cell on the map, as a state shape covering the whole grid would leave it.
    void OpenAll() const {
        for (game::HexCell* cell : grid->cells()) cell->SetIsEmpty(false);
    }
    void Frame() { world.Step(kFrame); }
    // What the scene's steps and the templates wire to: this world's data assets.
    game::TemplateAssets Assets() { return AssetsOf(*this); }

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
    game::GameScene scene;
    game::HexGrid* grid = nullptr;
};

}  // namespace level_test

#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "effects/SoundManager.h"
#include "effects/VibrationController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Vibrator.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "scene/GameScene.h"
#include "scene/SceneAssembly.h"
#include "services/Analytics.h"

namespace testing_support {

// A headless world with the game's spine: the registry, the tuning, both record storages
// over an in-memory store, a hand-driven UTC clock, a recording vibrator installed in the
// vibration controller and a recorder behind the analytics. The GameManager object is
// added on request, so storage tests can run without a lifecycle.
class SpineFixture : public ::testing::Test {
public:
    static constexpr uint64_t kSeed = 12345;
    // 2024-01-01T00:00:00Z: any fixed moment well after the file-time epoch will do.
    static constexpr std::chrono::seconds kStartUnixTime{1704067200};

    SpineFixture()
        : world(std::make_unique<engine::World>(kSeed)),
          clock(engine::Clock::TimePoint(kStartUnixTime)),
          playerStorage(store, clock, &gameStorage),
          stateStorage(store, world->random()) {
        // Statics outlive worlds; every test starts from the same switches and sinks.
        engine::ChannelBase::ClearAll();
        game::VibrationController::Init(&vibrator);
        game::SoundManager::SetCanPlayMusic(true);
        game::SoundManager::SetCanPlaySounds(true);
        game::Analytics::SetSink([this](const game::Analytics::LevelEvent& e) { analytics.push_back(e); });
    }

    ~SpineFixture() override {
        // The world goes first: its teardown saves through the storages, which must still exist.
        world.reset();
        game::VibrationController::Init(nullptr);
        game::Analytics::SetSink({});
        game::SoundManager::SetCanPlayMusic(true);
        game::SoundManager::SetCanPlaySounds(true);
    }

    // Creates the GameManager wired to the storages and the registry, as the scene does.
    game::GameManager* AddGameManager() {
        game::TemplateAssets assets;
        assets.dependencyContainer = &registry;
        assets.gameStorage = &gameStorage;
        assets.playerStorage = &playerStorage;
        assets.stateStorage = &stateStorage;
        world->LoadScene(
            [&](engine::World& w) { gameManager = game::SceneAssembly(w, assets, scene).Lifecycle(); });
        return gameManager;
    }

    // What the promo panel does once its loading bar is full.
    void LoadRecords() {
        playerStorage.LoadPlayer();
        stateStorage.Load();
    }

    game::Player& player() { return playerStorage.ConcretePlayer(); }
    game::Country& country() { return stateStorage.Country(); }

    std::unique_ptr<engine::World> world;
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    engine::RecordingVibrator vibrator;
    game::GameStorage gameStorage;
    game::DependencyContainer registry;
    game::PlayerStorage playerStorage;
    game::StateStorage stateStorage;
    game::GameScene scene;
    game::GameManager* gameManager = nullptr;
    std::vector<game::Analytics::LevelEvent> analytics;
};

}  // namespace testing_support

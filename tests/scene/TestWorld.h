#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "effects/VibrationController.h"
#include "engine/Channel.h"
#include "engine/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Vibrator.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "scene/Game.h"

namespace scene_test {

inline std::filesystem::path RepoRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}
inline std::filesystem::path ContentDirectory() {
    return RepoRoot() / "content";
}

// The whole game built headless, as the simulator runs it: the shipped content, an
// in-memory store, a hand-driven clock, a recording vibrator and a fixed seed. Nothing
// runs until advance() steps the world in frames of 1/60 s. With `panels` the stand-ins of
// the panels run the start-up and the menus by themselves; without, the test raises the
// level's channels itself.
class TestWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit TestWorld(uint64_t seed = 1, bool panels = false, int width = 1080, int height = 1920)
        : clock(engine::Clock::TimePoint(std::chrono::seconds(1704067200))) {
        engine::ChannelBase::ClearAll();
        game::VibrationController::Init(&vibrator);
        game::Game::Options options;
        options.seed = seed;
        options.contentDirectory = ContentDirectory();
        options.store = &store;
        options.clock = &clock;
        options.screenWidth = width;
        options.screenHeight = height;
        options.panelStandIns = panels;
        std::string error;
        game = game::Game::Create(options, error);
        EXPECT_TRUE(game) << error;
    }
    ~TestWorld() {
        game.reset();
        game::VibrationController::Init(nullptr);
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::World& world() { return game->world(); }
    game::DependencyContainer& registry() { return game->registry(); }
    const game::GameScene& scene() const { return game->scene(); }
    void advance(double seconds) { world().Advance(seconds, kFrame); }
    void frame() { world().Step(kFrame); }
    double now() { return world().time().unscaledTimeAsDouble(); }
    // What the promo panel does once its bar is full: the player and the campaign are read.
    void LoadRecords() {
        game->playerStorage().LoadPlayer();
        game->stateStorage().Load();
    }

    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    engine::RecordingVibrator vibrator;
    std::unique_ptr<game::Game> game;
};

}  // namespace scene_test

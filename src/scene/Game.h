#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/DependencyContainer.h"
#include "engine/World.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "scene/GameContent.h"
#include "scene/GameScene.h"

namespace engine {
class Clock;
class KeyValueStore;
}  // namespace engine

namespace game {

// The whole game in one headless world: the content, the data assets and the scene, built
// in the scene order, which is also the order the components are enabled in and so the
// order their handlers run. On a level's end: GameManager.FinishLevel, then the result
// panel, then StateGenerator.FinishMap, then the two bases (re-enabled at every level).
//
// Scene order: hex grid and its cells; the camera's object (templates made below face it);
// unit roster; bullets; level lifecycle; panels (stand-ins until the canvas arrives), the
// HUD's paint display and the campaign map; the camera's components and the merge board
// hung in front of it; state map generator, which makes the two bases; screen background.
class Game {
public:
    struct Options {
        uint64_t seed = 1;
        std::filesystem::path contentDirectory;
        // Empty: <contentDirectory>/states.
        std::filesystem::path statesDirectory;
        // Not owned; must outlive the game.
        engine::KeyValueStore* store = nullptr;
        engine::Clock* clock = nullptr;
        int screenWidth = 1080;
        int screenHeight = 1920;
        // Without them nothing runs the start-up, the menus or the campaign map: tests that
        // drive a level's channels themselves leave them out.
        bool panelStandIns = true;
        // Runs once the content is read, just before the scene is built: what a host
        // subscribes here hears every channel before any component of the scene does.
        std::function<void()> beforeScene;
    };

    // Reads the content and builds the scene; null with "<file>: <what is wrong>" in `error`
    // when the content cannot be read. Nothing runs until the world is stepped.
    static std::unique_ptr<Game> Create(const Options& options, std::string& error);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::World& world() { return *world_; }
    DependencyContainer& registry() { return registry_; }
    PlayerStorage& playerStorage() { return *playerStorage_; }
    StateStorage& stateStorage() { return *stateStorage_; }
    GameContent& content() { return content_; }
    const GameScene& scene() const { return scene_; }

private:
    Game(const Options& options, GameContent content);
    void Build();

    Options options_;
    GameContent content_;
    DependencyContainer registry_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<PlayerStorage> playerStorage_;
    std::unique_ptr<StateStorage> stateStorage_;
    GameScene scene_;
};

}  // namespace game

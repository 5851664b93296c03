#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/DependencyContainer.h"
#include "engine/World.h"
#include "engine/platform/MainLoopQueue.h"
#include "engine/platform/UrlOpener.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "scene/GameContent.h"
#include "scene/GameScene.h"

namespace engine {
class AnalyticsTransport;
class Clock;
class KeyValueStore;
}  // namespace engine

namespace game {

class StandInJSBridge;

// The whole game in one headless world: the content, the data assets and the scene, built
// by SceneAssembly's steps in the scene order, which is also the order the components are
// enabled in and so the order their handlers run. On a level's end: GameManager.FinishLevel,
// then the result panel, then StateGenerator.FinishMap, then the two bases (re-enabled at
// every level).
//
// Scene order: sound and particles; hex grid and its cells; the camera's object (templates
// made below face it); unit roster; bullets; level lifecycle; the campaign map screen; the
// UI: panel switcher, event system, canvas, screen background, HUD with the paint display,
// main, store, result and promo panels, info bar, rate-us popup, the SDK-driven controls
// and the stand-in adverts' own canvas; the camera's components and the merge board hung
// in front of it; state map generator, which makes the two bases.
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
        bool panels = true;
        // The phone's services, played by our own stand-in: the distribution channel it reports
        // (1 MI, 2 OPPO, 3 VIVO). 0 (NO) is a machine without them, where adverts answer an
        // error at once, so a lost level cannot be retried.
        int sdkChannel = 0;
        std::string serviceEmail;
        // Empty: the game's own privacy page.
        std::string privacyAddress;
        // Opens the privacy and store pages; null records the addresses instead (headless).
        engine::UrlOpener* urlOpener = nullptr;
        // Where the analytics events go, chosen by the program (a file, the browser's console);
        // null: nowhere. Not owned; must outlive the game.
        engine::AnalyticsTransport* analytics = nullptr;
        // Empty: the build's own version.
        std::string applicationVersion;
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
    StandInJSBridge& sdk() { return *sdk_; }
    // The pages the game opened, when no opener was given.
    const engine::RecordingUrlOpener& openedUrls() const { return recordedUrls_; }

private:
    Game(const Options& options, GameContent content);
    void Build();

    void InstallServices();

    Options options_;
    GameContent content_;
    engine::MainLoopQueue sdkResults_;
    engine::RecordingUrlOpener recordedUrls_;
    std::unique_ptr<StandInJSBridge> sdk_;
    DependencyContainer registry_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<PlayerStorage> playerStorage_;
    std::unique_ptr<StateStorage> stateStorage_;
    GameScene scene_;
};

}  // namespace game

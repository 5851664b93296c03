/*
 * Brings up a whole game in a fixed order: content from disk, storages and world, the services,
 * then the scene. Create is the way in and hands back a finished game or null. InstallServices
 * points the static service classes at objects this game owns, and the destructor clears those
 * pointers again. Build turns the loaded content into asset references and runs SceneAssembly's
 * steps inside the world's scene load.
 */
#include "scene/Game.h"

#include <string>

#include "engine/Application.h"
#include "level/StateMapLoader.h"
#include "scene/SceneAssembly.h"
#include "services/Analytics.h"
#include "services/Kelmo/Sdk.h"
#include "services/PrivacyPolicyLink.h"
#include "services/StandInJSBridge.h"

namespace game {

// The store and clock are checked before the constructor runs, because it dereferences both. The
// services go in before Build, which passes the bridge on to the panels.
std::unique_ptr<Game> Game::Create(const Options& options, std::string& error) {
    GameContent content;
    if (!content.Load(options.contentDirectory, error, options.statesDirectory)) return nullptr;
    if (!options.store || !options.clock) {
        error = "hexwest: the game needs a key-value store and a clock";
        return nullptr;
    }
    std::unique_ptr<Game> game(new Game(options, std::move(content)));
    game->InstallServices();
    if (options.beforeScene) options.beforeScene();
    game->Build();
    return game;
}

// Members are initialised in the order the class declares them. content_ has to come before
// playerStorage_, which takes the address of its gameStorage, and world_ before stateStorage_,
// which uses its random source.
Game::Game(const Options& options, GameContent content)
    : options_(options),
      content_(std::move(content)),
      world_(std::make_unique<engine::World>(options.seed)),
      playerStorage_(std::make_unique<PlayerStorage>(*options.store, *options.clock, &content_.gameStorage)),
      stateStorage_(std::make_unique<StateStorage>(*options.store, world_->random())) {
    world_->screen().width = options.screenWidth;
    world_->screen().height = options.screenHeight;
}

Game::~Game() {
    // Results still on their way belong to a scene that is going.
    sdkResults_.Clear();
    // The scene's teardown saves through the storages, which must still be there.
    world_.reset();
    Kelmo::Sdk::Init(nullptr);
    Kelmo::Sdk::SetScreen(nullptr);
    PrivacyPolicyLink::Init(nullptr);
    Analytics::SetTransport(nullptr);
}

void Game::InstallServices() {
    StandInJSBridge::Settings settings;
    settings.channel = options_.sdkChannel;
    settings.serviceEmail = options_.serviceEmail;
    settings.privacyUrl = options_.privacyAddress;
    // With no opener given, addresses go to recordedUrls_. Build repeats this choice for the
    // panels, so both paths end in the same recorder.
    engine::UrlOpener* opener = options_.urlOpener ? options_.urlOpener : &recordedUrls_;
    engine::World* world = world_.get();
    sdk_ = std::make_unique<StandInJSBridge>(
        settings, sdkResults_, [world] { return world->time().unscaledTimeAsDouble(); }, opener,
        &world->screen());
    Kelmo::Sdk::Init(sdk_.get());
    Kelmo::Sdk::SetScreen(&world->screen());
    PrivacyPolicyLink::Init(opener);
    PrivacyPolicyLink::SetAddress(options_.privacyAddress.empty()
                                      ? std::string(PrivacyPolicyLink::kDefaultAddress)
                                      : options_.privacyAddress);
    if (options_.analytics) Analytics::SetTransport(options_.analytics);
    // The phone's answers reach the game at the start of a frame, on the main loop.
    world->AddFrameHook(engine::FramePhase::Input, [this] {
        // Tick runs before Drain, so a result it puts in the queue is delivered in the same frame
        // and not one later. Capturing `this` holds because the destructor drops the world, and
        // this hook with it, while sdk_ is still alive.
        sdk_->Tick();
        sdkResults_.Drain();
    });
}

void Game::Build() {
    StateTemplateAssets stateAssets{&registry_, &content_.enviromentStorage};
    stateStorage_->stateSettings.clear();
    for (const StateMap& map : content_.states)
        stateStorage_->stateSettings.push_back(StateMapLoader::SettingsOf(map, stateAssets));

    TemplateAssets assets;
    assets.dependencyContainer = &registry_;
    assets.groupingStorage = &content_.groupingStorage;
    assets.unitsStorage = &content_.unitsStorage;
    assets.gameStorage = &content_.gameStorage;
    assets.playerStorage = playerStorage_.get();
    assets.stateStorage = stateStorage_.get();
    SceneAssembly::PanelSettings panels;
    panels.panels = options_.panels;
    panels.applicationVersion = options_.applicationVersion.empty()
                                    ? std::string(engine::Application::version())
                                    : options_.applicationVersion;
    panels.sdkChannel = options_.sdkChannel;
    panels.urlOpener = options_.urlOpener ? options_.urlOpener : &recordedUrls_;
    panels.sdk = sdk_.get();

    world_->LoadScene([&](engine::World& w) {
        // The order of the steps is binding. UnitTemplates needs the transform CameraObject
        // stores, Rig hands its camera to the HUD and map made earlier, and Board and Generator
        // read the camera Rig made.
        SceneAssembly scene(w, assets, scene_);
        scene.Effects(content_.soundsStorage, content_.particleTemplates);
        scene.Grid();
        scene.CameraObject();
        scene.UnitTemplates();
        scene.Units();
        scene.Bullets();
        scene.Lifecycle();
        scene.CampaignMap(content_.campaignMap);
        scene.Panels(panels);
        scene.Rig();
        scene.Board();
        scene.Generator();
    });
}

}  // namespace game

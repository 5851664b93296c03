#include "scene/Game.h"

#include <string>

#include "bases/BaseTemplate.h"
#include "bases/BulletObject.h"
#include "bases/BulletsController.h"
#include "bases/TurrelTemplate.h"
#include "board/PedestalBoardLayout.h"
#include "board/PedestalController.h"
#include "board/UnitPedestalTemplate.h"
#include "core/GameManager.h"
#include "core/ScreenLayout.h"
#include "effects/AudioSourceObject.h"
#include "effects/ParticleController.h"
#include "effects/SoundManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/JsonLinesAnalyticsTransport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "hexmap/HexCellTemplate.h"
#include "hexmap/HexGrid.h"
#include "level/BackgroundController.h"
#include "level/CameraController.h"
#include "level/PaintGenerator.h"
#include "level/StateGenerator.h"
#include "level/StateMapLoader.h"
#include "progression/CampaignMapBuilder.h"
#include "progression/PlayerMapController.h"
#include "services/AdStandInPanel.h"
#include "services/Analytics.h"
#include "services/Kelmo/Sdk.h"
#include "services/PrivacyPolicyLink.h"
#include "services/SdkUIManager.h"
#include "services/StandInJSBridge.h"
#include "ui/GamePanelController.h"
#include "ui/InfoBarController.h"
#include "ui/MainPanelController.h"
#include "ui/PromoPanelController.h"
#include "ui/RatePopupController.h"
#include "ui/ResultPanelController.h"
#include "ui/StorePanelController.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"
#include "units/GroupingStorage.h"
#include "units/UnitTemplate.h"
#include "units/UnitsController.h"

namespace game {
using engine::GameObject;
using engine::Vector3;

namespace {
// Where the level's points stand. The map spans about 60 x 50 units from the origin; the
// follow point looks down on it from the south, and the player can pan it north and east
// within StateGenerator's limits (its local position, from "CameraTargetParent").
// The state files lift their shapes above it themselves.
constexpr Vector3 kSpawnStatePosition{0, 0, 0};
constexpr Vector3 kCenterOfMap{29.5f, 0, 25};
constexpr Vector3 kCameraBaseOffset{0, 24, -20};
constexpr Vector3 kCameraBaseEuler{48, 0, 0};
constexpr Vector3 kFinishCameraOffset{0, 62, -46};
constexpr Vector3 kFinishCameraEuler{53, 0, 0};
constexpr Vector3 kCameraTargetParent{0, 0, -50};
constexpr Vector3 kCameraTargetLocal{29.5f, 45, 48};
constexpr Vector3 kCameraTargetEuler{60, 0, 0};
constexpr float kFinishTurnSpeed = 12.0f;

// The campaign map lies well away from the level's map, seen straight from above.
constexpr Vector3 kCampaignMapOrigin{-40, 0, 200};

// The merge board hangs 10 units in front of the camera, turned to face it, so it keeps to
// the bottom of the portrait screen whatever the camera does. PedestalBoardLayout fits its
// tray and two rows of four points into the screen's lowest band; the row nearest the
// thumb is filled first.
constexpr Vector3 kBoardOffset{0, 0, 10};
constexpr Vector3 kBoardEuler{0, 180, 0};
constexpr int kBoardPoints = PedestalBoardLayout::kRows * PedestalBoardLayout::kColumns;
constexpr engine::Color kTrayColor{0.27f, 0.2f, 0.14f, 1};
constexpr engine::Color kSlotColor{0.4f, 0.3f, 0.2f, 1};
constexpr Vector3 kDragOffset{0, 1, 0};
constexpr int kIgnoreRaycastLayer = 2;

GameObject* Child(engine::World& w, const char* name, GameObject* parent, Vector3 local, Vector3 euler = {}) {
    GameObject* o = w.CreateObject(name, &parent->transform());
    o->transform().SetLocalPosition(local);
    o->transform().SetLocalEulerAngles(euler);
    return o;
}
}  // namespace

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

Game::Game(const Options& options, GameContent content)
    : options_(options),
      content_(std::move(content)),
      world_(std::make_unique<engine::World>(options.seed)),
      playerStorage_(std::make_unique<PlayerStorage>(*options.store, *options.clock, &content_.gameStorage)),
      stateStorage_(std::make_unique<StateStorage>(*options.store, world_->random())),
      wardrobe_(std::make_unique<WardrobeStorage>(*options.store, content_.outfitCatalogue)) {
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
    if (!options_.analyticsFile.empty()) {
        analytics_ =
            std::make_unique<engine::JsonLinesAnalyticsTransport>(options_.analyticsFile, *options_.clock);
        Analytics::SetTransport(analytics_.get());
    }
    // The phone's answers reach the game at the start of a frame, on the main loop.
    world->AddFrameHook(engine::FramePhase::Input, [this] {
        sdk_->Tick();
        sdkResults_.Drain();
    });
}

void Game::Build() {
    StateTemplateAssets stateAssets{&registry_, &content_.enviromentStorage};
    stateStorage_->stateSettings.clear();
    for (const StateMap& map : content_.states)
        stateStorage_->stateSettings.push_back(StateMapLoader::SettingsOf(map, stateAssets));

    HexCellAssets cellAssets;
    cellAssets.dependencyContainer = &registry_;
    cellAssets.groupingStorage = &content_.groupingStorage;
    cellAssets.stateStorage = stateStorage_.get();
    cellAssets.playerStorage = playerStorage_.get();

    world_->LoadScene([&](engine::World& w) {
        // Effects first: they hear their requests before anything can raise one.
        GameObject* audio = w.CreateObject("Audio");
        SoundManager* sound = w.CreateObject("SoundManager")->AddComponent<SoundManager>();
        sound->soundStorageSO = &content_.soundsStorage;
        sound->audioSourcePrefab = AudioSourceObject::MakeTemplate();
        sound->audioParent = &audio->transform();
        ParticleController* particles = w.CreateObject("Particles")->AddComponent<ParticleController>();
        particles->particlePrefab = content_.particleTemplates.MakePrefabs();

        GameObject* gridObject = w.CreateObject("HexGrid");
        GameObject* cells = w.CreateObject("Cells", &gridObject->transform());
        HexGrid* grid = gridObject->AddComponent<HexGrid>();
        grid->dependencyContainerSO = &registry_;
        grid->hexGridContainer = &cells->transform();
        grid->cellPrefab = HexCellTemplate::Make(cellAssets);
        scene_.hexGrid = grid;

        // The camera object exists before anything whose template faces it is made; its
        // components come with the rig, further down the scene order.
        GameObject* cameraObject = w.CreateObject("Main Camera");

        UnitAssets unitAssets{&registry_, &content_.groupingStorage, &content_.unitsStorage,
                              &cameraObject->transform(), &wardrobe_->Outfit()};
        UnitTemplate::AssignPrefabs(content_.unitsStorage, unitAssets);
        content_.unitsStorage.turrel.turrelPrefab = TurrelTemplate::Make(
            {&content_.groupingStorage, &registry_, &content_.unitsStorage, &cameraObject->transform()});
        UnitsController* units = w.CreateObject("Units")->AddComponent<UnitsController>();
        units->unitsStorageSO = &content_.unitsStorage;
        units->dependencyContainerSO = &registry_;
        units->stateStorageSO = stateStorage_.get();
        units->playerStorageSO = playerStorage_.get();
        units->groupingStorageSO = &content_.groupingStorage;
        scene_.units = units;

        BulletsController* bullets = w.CreateObject("Bullets")->AddComponent<BulletsController>();
        bullets->groupingStorageSO = &content_.groupingStorage;
        bullets->bulletPrefab = BulletObject::MakeTemplate();
        scene_.bullets = bullets;

        GameManager* manager = w.CreateObject("GameManager")->AddComponent<GameManager>();
        manager->playerStorageSO = playerStorage_.get();
        manager->stateStorageSO = stateStorage_.get();
        manager->groupingStorageSO = &content_.groupingStorage;
        manager->dependencyContainerSO = &registry_;
        scene_.gameManager = manager;

        // The campaign map screen, shown between levels.
        GameObject* map = w.CreateObject("CampaignMap");
        map->transform().SetPosition(kCampaignMapOrigin);
        const CampaignMapBuilder::Result campaign =
            CampaignMapBuilder::Build(w, &map->transform(), content_.campaignMap);
        PlayerMapController* playerMap = w.CreateObject("PlayerMap")->AddComponent<PlayerMapController>();
        playerMap->groupingStorageSO = &content_.groupingStorage;
        playerMap->stateStorageSO = stateStorage_.get();
        playerMap->playerStorageSO = playerStorage_.get();
        playerMap->dependencyContainerSO = &registry_;
        campaign.AssignTo(*playerMap, &map->transform());
        map->SetActive(false);
        scene_.playerMap = playerMap;

        BuildUI(w);

        // Camera rig.
        scene_.camera = cameraObject->AddComponent<engine::Camera>();
        scene_.camera->SetFieldOfView(60);
        scene_.camera->SetClipPlanes(0.3f, 1000);
        scene_.camera->SetOrthographicSize(30);
        scene_.cameraController = cameraObject->AddComponent<CameraController>();
        if (scene_.hud) scene_.hud->mainCamera = scene_.camera;

        UnitPedestalTemplate::AssignPrefabs(content_.unitsStorage, &wardrobe_->Outfit());
        GameObject* boardObject = Child(w, "PedestalBoard", cameraObject, kBoardOffset, kBoardEuler);
        PedestalController* board = boardObject->AddComponent<PedestalController>();
        board->unitsStorageSO = &content_.unitsStorage;
        board->dependencyContainerSO = &registry_;
        board->groupingStorageSO = &content_.groupingStorage;
        board->playerStorageSO = playerStorage_.get();
        board->unitsOffset = kDragOffset;
        board->layerIgnore = 1 << kIgnoreRaycastLayer;
        board->mainCamera = scene_.camera;
        auto* layout = boardObject->AddComponent<PedestalBoardLayout>();
        layout->mainCamera = scene_.camera;
        layout->distance = kBoardOffset.z;
        layout->bandTop = ScreenLayout::kBoardTop;
        // Behind the figures: a drag that leaves a figure meets the tray before the map,
        // which is what tells a drop on the map from a drop back onto the board.
        GameObject* tray = Child(w, "Platform", boardObject, {});
        tray->AddComponent<engine::BoxCollider>();
        tray->AddComponent<engine::MeshRenderer>("board_panel")->material().SetColor(kTrayColor);
        layout->tray = &tray->transform();
        for (int index = 0; index < kBoardPoints; ++index) {
            const std::string number = std::to_string(index);
            board->pointsUnit.push_back(&Child(w, ("Point " + number).c_str(), boardObject, {})->transform());
            layout->points.push_back(board->pointsUnit.back());
            GameObject* slot = Child(w, ("Slot " + number).c_str(), boardObject, {});
            slot->AddComponent<engine::MeshRenderer>("board_panel")->material().SetColor(kSlotColor);
            layout->slots.push_back(&slot->transform());
        }
        layout->Apply();
        scene_.board = board;

        GameObject* generatorObject = w.CreateObject("StateGenerator");
        StateGenerator* generator = generatorObject->AddComponent<StateGenerator>();
        generator->playerStorageSO = playerStorage_.get();
        generator->stateStorageSO = stateStorage_.get();
        generator->groupingStorageSO = &content_.groupingStorage;
        generator->dependencyContainerSO = &registry_;
        generator->unitsStorageSO = &content_.unitsStorage;
        BaseAssets baseAssets{&content_.groupingStorage, &registry_,           &content_.gameStorage,
                              &content_.unitsStorage,    playerStorage_.get(), stateStorage_.get(),
                              &cameraObject->transform()};
        generator->basePrefab = BaseTemplate::Make(baseAssets);
        generator->pointSpawnState =
            &Child(w, "PointSpawnState", generatorObject, kSpawnStatePosition)->transform();
        GameObject* centre = Child(w, "CenterOfMap", generatorObject, kCenterOfMap);
        generator->centerOfMap = &centre->transform();
        generator->cameraPositionBase =
            &Child(w, "CameraPositionBase", centre, kCameraBaseOffset, kCameraBaseEuler)->transform();
        generator->finishCameraPosition =
            &Child(w, "FinishCameraPosition", centre, kFinishCameraOffset, kFinishCameraEuler)->transform();
        GameObject* targetParent = Child(w, "CameraTargetParent", generatorObject, kCameraTargetParent);
        generator->cameraPositionTarget =
            &Child(w, "CameraPositionTarget", targetParent, kCameraTargetLocal, kCameraTargetEuler)
                 ->transform();
        generator->sightPoint = &Child(w, "SightPoint", generatorObject, {0, 0.05f, 0})->transform();
        generator->speedRotationFinishCamera = kFinishTurnSpeed;
        generator->mainCamera = scene_.camera;
        scene_.stateGenerator = generator;
    });
}

void Game::BuildUI(engine::World& w) {
    // The switcher first: it shows the requested panel before the other listeners react.
    if (options_.panels) scene_.ui = w.CreateObject("UIController")->AddComponent<UIController>();
    w.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Canvas* canvas = w.CreateObject("Canvas")->AddComponent<engine::Canvas>();
    // Portrait screens differ in height far more than in width: the layout scales with the
    // width, so rows laid out across the screen never run off its sides on a tall phone.
    canvas->matchWidthOrHeight = 0;
    engine::Transform* root = &canvas->transform();
    UIBuilder ui(w);

    // The veil lies behind every panel and in front of the map.
    GameObject* backgroundObject = ui.Stretched("Background", root);
    BackgroundController* background = backgroundObject->AddComponent<BackgroundController>();
    GameObject* veil = ui.Stretched("Holder", &backgroundObject->transform());
    background->panelContainer = veil;
    background->backgroundImage = ui.Image(veil, BackgroundController::defaultColor);
    scene_.background = background;

    if (!options_.panels) {
        // The paint display still follows the board's reloads in tests that play levels by hand.
        GameObject* hud = ui.Stretched("GamePanel", root);
        scene_.paint = PaintGenerator::Build(ui, &hud->transform());
        scene_.paint->gameStorageSO = &content_.gameStorage;
        scene_.paint->dependencyContainerSO = &registry_;
        hud->SetActive(false);
        return;
    }
    scene_.hud = GamePanelController::Build(
        ui, root,
        {&registry_, playerStorage_.get(), stateStorage_.get(), &content_.groupingStorage, nullptr});
    scene_.paint = PaintGenerator::Build(ui, &scene_.hud->paintContainer->transform());
    scene_.paint->gameStorageSO = &content_.gameStorage;
    scene_.paint->dependencyContainerSO = &registry_;
    scene_.mainPanel = MainPanelController::Build(
        ui, root, {playerStorage_.get(), &content_.groupingStorage, stateStorage_.get(), &registry_});
    const Grouping* player = content_.groupingStorage.GetGrouping(GroupingType::Union);
    scene_.storePanel = StorePanelController::Build(
        ui, root,
        {playerStorage_.get(), wardrobe_.get(), player ? player->ColorStickmans() : engine::Color::white()});
    scene_.resultPanel = ResultPanelController::Build(ui, root, {playerStorage_.get(), &registry_});
    const Grouping* own = content_.groupingStorage.GetGrouping(GroupingType::Union);
    const std::string version = options_.applicationVersion.empty()
                                    ? std::string(engine::Application::version())
                                    : options_.applicationVersion;
    scene_.promoPanel = PromoPanelController::Build(
        ui, root,
        {playerStorage_.get(), stateStorage_.get(), version, own ? own->Color() : engine::Color::white()});
    // The bar and its settings popup lie in front of the menus they belong to.
    scene_.infoBar = InfoBarController::Build(ui, root, playerStorage_.get(), &content_.gameStorage);
    scene_.ratePopup = RatePopupController::Build(
        ui, root, {playerStorage_.get(), options_.urlOpener ? options_.urlOpener : &recordedUrls_});
    // The service contact and the more-games button, which only the OPPO channel shows.
    scene_.sdkUi = w.CreateObject("SdkUI", root)->AddComponent<SdkUIManager>();
    engine::Transform* menu = scene_.mainPanel->panelContainer;
    GameObject* contact = ui.Element("ServiceContact", menu, {0.5f, 0.015f}, {0, 0}, {900, 50});
    scene_.sdkUi->kefuTxt = ui.Text(contact, "", 34, {1, 1, 1, 0.8f});
    if (engine::Button* privacy = scene_.mainPanel->privacyButton) {
        scene_.sdkUi->privacyBtn = &privacy->gameObject();
        if (options_.sdkChannel == 0) {
            // Without the phone's services Sdk.showPrivacy only logs; the page still opens
            // in the browser, so a player can always read it.
            auto* link = privacy->gameObject().AddComponent<PrivacyPolicyLink>();
            privacy->onClick.AddListener([link] { link->OnToUrl(); });
        }
    }
    scene_.sdkUi->moreGame =
        &ui.Button("MoreGames", menu, {0, 0.07f}, {150, 0}, {240, 90}, {1, 1, 1, 0.15f}, "More", "pill")
             ->gameObject();
    scene_.adPanel = AdStandInPanel::Build(ui, sdk_.get());
}

}  // namespace game

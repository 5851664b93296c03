/*
 * Builds the scene's objects in code and wires their components together. Each step creates
 * objects in the world, hands them the shared storages and templates from assets_, and leaves its
 * main component in scene_ for later steps and for the host. CameraObject comes before the steps
 * that make templates or hang things on the camera. Rig follows Panels and precedes Board and
 * Generator, which read scene_.camera. Panels splits into smaller steps of its own, and their
 * order decides which panel lies in front.
 */
#include "scene/SceneAssembly.h"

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
#include "effects/ParticleTemplates.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "hexmap/HexGrid.h"
#include "level/BackgroundController.h"
#include "level/CameraController.h"
#include "level/PaintGenerator.h"
#include "level/StateGenerator.h"
#include "progression/PlayerMapController.h"
#include "scene/GameScene.h"
#include "services/AdStandInPanel.h"
#include "services/PrivacyPolicyLink.h"
#include "services/SdkUIManager.h"
#include "ui/GamePanelController.h"
#include "ui/InfoBarController.h"
#include "ui/MainPanelController.h"
#include "ui/PauseMenuController.h"
#include "ui/PromoPanelController.h"
#include "ui/RatePopupController.h"
#include "ui/ResultPanelController.h"
#include "ui/StorePanelController.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"
#include "units/GroupingStorage.h"
#include "units/UnitTemplate.h"
#include "units/UnitsController.h"
#include "units/UnitsStorage.h"

namespace game {
using engine::GameObject;
using engine::Vector3;

namespace {
// Where the level's points stand. The map spans about 60 x 50 units from the origin; the
// follow point looks down on it from the south, and the player can pan it north and east
// within StateGenerator's limits (its local position, from "CameraTargetParent").
// The state files lift their shapes above it themselves.
constexpr Vector3 kSpawnStatePosition{0, 0, 0};
// About half of the 60 x 50 span. The base and finish camera offsets below are measured from here,
// so the base camera stands at (29.5, 24, 5) and the finish camera at (29.5, 62, -21).
constexpr Vector3 kCenterOfMap{29.5f, 0, 25};
constexpr Vector3 kCameraBaseOffset{0, 24, -20};
constexpr Vector3 kCameraBaseEuler{48, 0, 0};
constexpr Vector3 kFinishCameraOffset{0, 62, -46};
constexpr Vector3 kFinishCameraEuler{53, 0, 0};
constexpr Vector3 kCameraTargetParent{0, 0, -50};
// Local to kCameraTargetParent, so the z of 48 comes out at 48 - 50 = -2, just south of the map.
// Moving either constant alone shifts the follow point.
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
// Half a turn about y reverses the board's own x and z against the camera's. A point at positive x
// on the board therefore shows on the left of the screen.
constexpr Vector3 kBoardEuler{0, 180, 0};
constexpr int kBoardPoints = PedestalBoardLayout::kRows * PedestalBoardLayout::kColumns;
constexpr engine::Color kTrayColor{0.27f, 0.2f, 0.14f, 1};
constexpr engine::Color kSlotColor{0.4f, 0.3f, 0.2f, 1};
constexpr Vector3 kDragOffset{0, 1, 0};
constexpr int kIgnoreRaycastLayer = 2;
}  // namespace

SceneAssembly::SceneAssembly(engine::World& world, const TemplateAssets& assets, GameScene& scene)
    : world_(world), assets_(assets), scene_(scene) {}

// Position and angles are set after parenting and are local, so they are relative to `parent` and
// move with it.
GameObject* SceneAssembly::Child(const char* name, GameObject* parent, Vector3 local, Vector3 euler) {
    GameObject* o = world_.CreateObject(name, &parent->transform());
    o->transform().SetLocalPosition(local);
    o->transform().SetLocalEulerAngles(euler);
    return o;
}

void SceneAssembly::Effects(SoundsStorage& sounds, const ParticleTemplates& particles) {
    GameObject* audio = world_.CreateObject("Audio");
    scene_.sound = world_.CreateObject("SoundManager")->AddComponent<SoundManager>();
    scene_.sound->soundStorageSO = &sounds;
    scene_.sound->audioSourcePrefab = AudioSourceObject::MakeTemplate();
    // Gives the sound sources a parent of their own, apart from the manager's object.
    scene_.sound->audioParent = &audio->transform();
    scene_.particles = world_.CreateObject("Particles")->AddComponent<ParticleController>();
    scene_.particles->particlePrefab = particles.MakePrefabs();
}

HexGrid* SceneAssembly::Grid(engine::Color cellColor) {
    GameObject* gridObject = world_.CreateObject("HexGrid");
    GameObject* cells = world_.CreateObject("Cells", &gridObject->transform());
    HexGrid* grid = gridObject->AddComponent<HexGrid>();
    grid->dependencyContainerSO = assets_.dependencyContainer;
    // Cells go under a child object, which keeps them apart from whatever else the grid's own
    // object may hold.
    grid->hexGridContainer = &cells->transform();
    grid->cellPrefab = HexCellTemplate::Make(assets_, cellColor);
    scene_.hexGrid = grid;
    return grid;
}

// Makes only the object and records its transform for the templates. The Camera component waits
// for Rig, so that it is added after the panels.
GameObject* SceneAssembly::CameraObject() {
    cameraObject_ = world_.CreateObject("Main Camera");
    assets_.camera = &cameraObject_->transform();
    return cameraObject_;
}

// Writes the templates into the shared units storage itself, not into a copy. Whoever reads a
// record from that storage afterwards finds its template there. CameraObject has to run first,
// since assets_ carries the camera's transform into the templates.
void SceneAssembly::UnitTemplates() {
    UnitTemplate::AssignPrefabs(*assets_.unitsStorage, assets_);
    assets_.unitsStorage->turrel.turrelPrefab = TurrelTemplate::Make(assets_);
}

UnitsController* SceneAssembly::Units() {
    UnitsController* units = world_.CreateObject("Units")->AddComponent<UnitsController>();
    units->unitsStorageSO = assets_.unitsStorage;
    units->dependencyContainerSO = assets_.dependencyContainer;
    units->stateStorageSO = assets_.stateStorage;
    units->playerStorageSO = assets_.playerStorage;
    units->groupingStorageSO = assets_.groupingStorage;
    scene_.units = units;
    return units;
}

BulletsController* SceneAssembly::Bullets() {
    BulletsController* bullets = world_.CreateObject("Bullets")->AddComponent<BulletsController>();
    bullets->groupingStorageSO = assets_.groupingStorage;
    bullets->bulletPrefab = BulletObject::MakeTemplate();
    scene_.bullets = bullets;
    return bullets;
}

GameManager* SceneAssembly::Lifecycle() {
    GameManager* manager = world_.CreateObject("GameManager")->AddComponent<GameManager>();
    manager->playerStorageSO = assets_.playerStorage;
    manager->stateStorageSO = assets_.stateStorage;
    manager->groupingStorageSO = assets_.groupingStorage;
    manager->dependencyContainerSO = assets_.dependencyContainer;
    scene_.gameManager = manager;
    return manager;
}

// The map's visible objects and their controller sit on separate root objects. Hiding the map at
// the end therefore leaves PlayerMapController active and able to show it again.
PlayerMapController* SceneAssembly::CampaignMap(const CampaignMapBuilder::Map& campaignMap) {
    GameObject* map = world_.CreateObject("CampaignMap");
    map->transform().SetPosition(kCampaignMapOrigin);
    const CampaignMapBuilder::Result campaign =
        CampaignMapBuilder::Build(world_, &map->transform(), campaignMap);
    PlayerMapController* playerMap = world_.CreateObject("PlayerMap")->AddComponent<PlayerMapController>();
    playerMap->groupingStorageSO = assets_.groupingStorage;
    playerMap->stateStorageSO = assets_.stateStorage;
    playerMap->playerStorageSO = assets_.playerStorage;
    playerMap->dependencyContainerSO = assets_.dependencyContainer;
    // Hands the controller what the builder produced, together with the container it lies in. This
    // comes before the map is hidden and before scene_.playerMap is set, which Menus and Rig use
    // to add the menu and the camera.
    campaign.AssignTo(*playerMap, &map->transform());
    map->SetActive(false);
    scene_.playerMap = playerMap;
    return playerMap;
}

// With panels off, the canvas, the veil and the paint display are still made, and the other UI
// fields of scene_ stay null. Later steps have to test those fields before using them, as Rig
// does.
void SceneAssembly::Panels(const PanelSettings& settings) {
    // The switcher first: it shows the requested panel before the other listeners react.
    if (settings.panels) Switcher();
    engine::Transform* root = &Canvas()->transform();
    UIBuilder ui(world_, assets_.stringTable);

    // The veil lies behind every panel and in front of the map.
    GameObject* backgroundObject = ui.Stretched("Background", root);
    BackgroundController* background = backgroundObject->AddComponent<BackgroundController>();
    GameObject* veil = ui.Stretched("Holder", &backgroundObject->transform());
    // The controller sits on the outer object and the image on this inner one, so the veil can be
    // switched off without disabling the controller.
    background->panelContainer = veil;
    background->backgroundImage = ui.Image(veil, BackgroundController::defaultColor);
    scene_.background = background;

    if (!settings.panels) {
        // The paint display still follows the board's reloads in tests that play levels by hand.
        GameObject* hud = ui.Stretched("GamePanel", root);
        scene_.paint = PaintGenerator::Build(ui, &hud->transform());
        scene_.paint->gameStorageSO = assets_.gameStorage;
        scene_.paint->dependencyContainerSO = assets_.dependencyContainer;
        hud->SetActive(false);
        return;
    }
    Hud(ui, root);
    Menus(ui, root, settings);
    SdkControls(ui, root, settings);
}

// The switcher stands outside the canvas, so hiding a panel or the whole canvas does not disable
// it.
UIController* SceneAssembly::Switcher() {
    scene_.ui = world_.CreateObject("UIController")->AddComponent<UIController>();
    return scene_.ui;
}

engine::Canvas* SceneAssembly::Canvas() {
    world_.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Canvas* canvas = world_.CreateObject("Canvas")->AddComponent<engine::Canvas>();
    // Portrait screens differ in height far more than in width: the layout scales with the
    // width, so rows laid out across the screen never run off its sides on a tall phone.
    canvas->matchWidthOrHeight = 0;
    return canvas;
}

void SceneAssembly::Hud(UIBuilder& ui, engine::Transform* root) {
    scene_.hud = GamePanelController::Build(ui, root,
                                            {assets_.dependencyContainer, assets_.playerStorage,
                                             assets_.stateStorage, assets_.groupingStorage, nullptr});
    // The paint display hangs inside the HUD's own container, so the HUD has to be built first,
    // and hiding the HUD hides the paint with it.
    scene_.paint = PaintGenerator::Build(ui, &scene_.hud->paintContainer->transform());
    scene_.paint->gameStorageSO = assets_.gameStorage;
    scene_.paint->dependencyContainerSO = assets_.dependencyContainer;
}

// Needs Hud to have run, since the pause menu takes scene_.hud. Panels built later come later
// under the root, so changing the order of these calls changes what covers what.
void SceneAssembly::Menus(UIBuilder& ui, engine::Transform* root, const PanelSettings& settings) {
    scene_.mainPanel = MainPanelController::Build(
        ui, root,
        {assets_.playerStorage, assets_.groupingStorage, assets_.stateStorage, assets_.dependencyContainer});
    // The player's side lends its colours to the store and promo panels. If the Union record is
    // absent, both fall back to white.
    const Grouping* own = assets_.groupingStorage->GetGrouping(GroupingType::Union);
    scene_.storePanel = StorePanelController::Build(
        ui, root,
        {assets_.playerStorage, settings.wardrobe, own ? own->ColorStickmans() : engine::Color::white()});
    scene_.resultPanel = ResultPanelController::Build(
        ui, root, {assets_.playerStorage, assets_.dependencyContainer, assets_.stateStorage});
    scene_.promoPanel =
        PromoPanelController::Build(ui, root,
                                    {assets_.playerStorage, assets_.stateStorage, settings.applicationVersion,
                                     own ? own->Color() : engine::Color::white()});
    scene_.pauseMenu = PauseMenuController::Build(
        ui, root, {assets_.dependencyContainer, assets_.playerStorage, scene_.hud});
    // The bar and its settings popup lie in front of the menus they belong to.
    scene_.infoBar = InfoBarController::Build(ui, root, assets_.playerStorage, assets_.gameStorage);
    // The bar is built after the pause menu so that it lies in front, so the menu can only be
    // given its pointer now.
    scene_.pauseMenu->infoBar = scene_.infoBar;
    // The map was made before the menus existed and gets their containers here. Both tests matter:
    // a scene built without the CampaignMap step has no map, and the bar may have no settings
    // panel.
    if (scene_.playerMap) {
        scene_.playerMap->menuPanel = scene_.mainPanel->panelContainer;
        if (scene_.infoBar->settingsPanel)
            scene_.playerMap->settingsPanel = &scene_.infoBar->settingsPanel->transform();
    }
    scene_.ratePopup = RatePopupController::Build(ui, root, {assets_.playerStorage, settings.urlOpener});
}

void SceneAssembly::SdkControls(UIBuilder& ui, engine::Transform* root, const PanelSettings& settings) {
    // The service contact and the more-games button, which only the OPPO channel shows.
    scene_.sdkUi = world_.CreateObject("SdkUI", root)->AddComponent<SdkUIManager>();
    // The service contact and the more-games button go into the main panel's container and so
    // appear and vanish with that panel. Menus has to run first, or there is no main panel to
    // read.
    engine::Transform* menu = scene_.mainPanel->panelContainer;
    GameObject* contact = ui.Element("ServiceContact", menu, {0.5f, 0.015f}, {0, 0}, {900, 50});
    scene_.sdkUi->kefuTxt = ui.Text(contact, "", 34, {1, 1, 1, 0.8f});
    if (engine::Button* privacy = scene_.mainPanel->privacyButton) {
        scene_.sdkUi->privacyBtn = &privacy->gameObject();
        if (settings.sdkChannel == 0) {
            // Without the phone's services Sdk.showPrivacy only logs; the page still opens
            // in the browser, so a player can always read it.
            auto* link = privacy->gameObject().AddComponent<PrivacyPolicyLink>();
            // The link is a component of the button's own object, so the captured pointer lives as
            // long as the button that calls it.
            privacy->onClick.AddListener([link] { link->OnToUrl(); });
        }
    }
    scene_.sdkUi->moreGame =
        &ui.Button("MoreGames", menu, {0, 0.07f}, {150, 0}, {240, 90}, {1, 1, 1, 0.15f}, "main.more", "pill")
             ->gameObject();
    // Takes no root, unlike the panels before it: the adverts have their own canvas.
    scene_.adPanel = AdStandInPanel::Build(ui, settings.sdk);
}

// Completes the object CameraObject made. The HUD and the campaign map were built before a camera
// existed, so they receive it here, and either may be null when its step was left out.
void SceneAssembly::Rig() {
    scene_.camera = cameraObject_->AddComponent<engine::Camera>();
    scene_.camera->SetFieldOfView(60);
    scene_.camera->SetClipPlanes(0.3f, 1000);
    scene_.camera->SetOrthographicSize(30);
    scene_.cameraController = cameraObject_->AddComponent<CameraController>();
    if (scene_.hud) scene_.hud->mainCamera = scene_.camera;
    if (scene_.playerMap) scene_.playerMap->mainCamera = scene_.camera;
}

// Needs CameraObject for the parent and Rig for scene_.camera. As a child of the camera the board
// follows its every move, so nothing has to reposition it when the camera pans or turns.
PedestalController* SceneAssembly::Board() {
    UnitPedestalTemplate::AssignPrefabs(*assets_.unitsStorage, assets_.unionOutfit, assets_.stringTable);
    GameObject* boardObject = Child("PedestalBoard", cameraObject_, kBoardOffset, kBoardEuler);
    PedestalController* board = boardObject->AddComponent<PedestalController>();
    board->unitsStorageSO = assets_.unitsStorage;
    board->dependencyContainerSO = assets_.dependencyContainer;
    board->groupingStorageSO = assets_.groupingStorage;
    board->playerStorageSO = assets_.playerStorage;
    board->unitsOffset = kDragOffset;
    // A mask with one bit per layer, not a layer number: layer 2 gives 1 << 2 = 4.
    board->layerIgnore = 1 << kIgnoreRaycastLayer;
    board->mainCamera = scene_.camera;
    auto* layout = boardObject->AddComponent<PedestalBoardLayout>();
    layout->mainCamera = scene_.camera;
    // The layout has to work at the depth where the board really hangs, so it takes the same
    // constant that placed the board, 10 units.
    layout->distance = kBoardOffset.z;
    layout->bandTop = ScreenLayout::kBoardTop;
    // Behind the figures: a drag that leaves a figure meets the tray before the map,
    // which is what tells a drop on the map from a drop back onto the board.
    GameObject* tray = Child("Platform", boardObject, {});
    tray->AddComponent<engine::BoxCollider>();
    tray->AddComponent<engine::MeshRenderer>("board_panel")->material().SetColor(kTrayColor);
    layout->tray = &tray->transform();
    // Index i means the same place in pointsUnit, points and slots, so the three lists have to
    // grow together. Turn 3 adds "Point 3" to the first two and "Slot 3" to the third. Slots get a
    // mesh but no collider, which leaves the tray as the surface a ray meets.
    for (int index = 0; index < kBoardPoints; ++index) {
        const std::string number = std::to_string(index);
        board->pointsUnit.push_back(&Child(("Point " + number).c_str(), boardObject, {})->transform());
        layout->points.push_back(board->pointsUnit.back());
        GameObject* slot = Child(("Slot " + number).c_str(), boardObject, {});
        slot->AddComponent<engine::MeshRenderer>("board_panel")->material().SetColor(kSlotColor);
        layout->slots.push_back(&slot->transform());
    }
    // The tray, points and slots all start at the board's origin. The layout is applied once its
    // camera, distance, band and lists are filled, as it has nothing to arrange before that.
    layout->Apply();
    // The marker is a root object and not a child of the board, so it can lie on the map while the
    // board moves with the camera. It starts hidden.
    GameObject* marker = world_.CreateObject("DeployMarker");
    marker->AddComponent<engine::MeshRenderer>("deploy_marker");
    marker->SetActive(false);
    board->deployMarker = &marker->transform();
    scene_.board = board;
    return board;
}

// Runs after Rig, because it copies scene_.camera. The points are empty objects whose transforms
// carry a position and a direction, and the generator refers to them by pointer.
StateGenerator* SceneAssembly::Generator() {
    GameObject* generatorObject = world_.CreateObject("StateGenerator");
    StateGenerator* generator = generatorObject->AddComponent<StateGenerator>();
    generator->playerStorageSO = assets_.playerStorage;
    generator->stateStorageSO = assets_.stateStorage;
    generator->groupingStorageSO = assets_.groupingStorage;
    generator->dependencyContainerSO = assets_.dependencyContainer;
    generator->unitsStorageSO = assets_.unitsStorage;
    generator->basePrefab = BaseTemplate::Make(assets_);
    generator->pointSpawnState = &Child("PointSpawnState", generatorObject, kSpawnStatePosition)->transform();
    // Parent of the base and finish camera points, so moving the centre carries both views along
    // and keeps their distance to the map.
    GameObject* centre = Child("CenterOfMap", generatorObject, kCenterOfMap);
    generator->centerOfMap = &centre->transform();
    generator->cameraPositionBase =
        &Child("CameraPositionBase", centre, kCameraBaseOffset, kCameraBaseEuler)->transform();
    generator->finishCameraPosition =
        &Child("FinishCameraPosition", centre, kFinishCameraOffset, kFinishCameraEuler)->transform();
    // A parent of its own, because the panning limits apply to the target's local position. Hung
    // directly on the generator, the same view would need a z of -2 instead of 48 and the limits
    // would no longer fit.
    GameObject* targetParent = Child("CameraTargetParent", generatorObject, kCameraTargetParent);
    generator->cameraPositionTarget =
        &Child("CameraPositionTarget", targetParent, kCameraTargetLocal, kCameraTargetEuler)->transform();
    // Raised by 0.05 from the generator's origin, so it does not lie exactly in the plane y = 0.
    generator->sightPoint = &Child("SightPoint", generatorObject, {0, 0.05f, 0})->transform();
    generator->speedRotationFinishCamera = kFinishTurnSpeed;
    generator->mainCamera = scene_.camera;
    scene_.stateGenerator = generator;
    return generator;
}

}  // namespace game

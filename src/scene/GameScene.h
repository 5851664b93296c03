/*
 * Gives code outside the scene direct pointers to its main components, so it need not search the
 * world for them. SceneAssembly fills the fields step by step, and its later steps read what
 * earlier ones stored. A field is null until its step has run, and the pointers are valid only
 * while the world that owns the components lives.
 */
#pragma once

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class BackgroundController;
class BulletsController;
class CameraController;
class GameManager;
class HexGrid;
class PaintGenerator;
class PauseMenuController;
class AdStandInPanel;
class GamePanelController;
class InfoBarController;
class MainPanelController;
class PedestalController;
class PlayerMapController;
class PromoPanelController;
class RatePopupController;
class ResultPanelController;
class SdkUIManager;
class SoundManager;
class ParticleController;
class StorePanelController;
class UIController;
class StateGenerator;
class UnitsController;

// The components of the built scene that hosts, bots and tests reach for. The scene owns
// them; these are plain references.
struct GameScene {
    HexGrid* hexGrid = nullptr;
    UnitsController* units = nullptr;
    BulletsController* bullets = nullptr;
    GameManager* gameManager = nullptr;
    SoundManager* sound = nullptr;
    ParticleController* particles = nullptr;
    // The UI; null without panels.
    UIController* ui = nullptr;
    GamePanelController* hud = nullptr;
    MainPanelController* mainPanel = nullptr;
    StorePanelController* storePanel = nullptr;
    ResultPanelController* resultPanel = nullptr;
    PromoPanelController* promoPanel = nullptr;
    RatePopupController* ratePopup = nullptr;
    InfoBarController* infoBar = nullptr;
    PauseMenuController* pauseMenu = nullptr;
    SdkUIManager* sdkUi = nullptr;
    AdStandInPanel* adPanel = nullptr;
    PlayerMapController* playerMap = nullptr;
    // Set with or without the panels: without them, the paint display is built in a bare panel of
    // its own.
    PaintGenerator* paint = nullptr;
    // Set by SceneAssembly::Rig, after the panels are built, so panel code cannot count on it
    // during construction.
    engine::Camera* camera = nullptr;
    CameraController* cameraController = nullptr;
    PedestalController* board = nullptr;
    StateGenerator* stateGenerator = nullptr;
    BackgroundController* background = nullptr;
};

}  // namespace game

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
class PanelStandIns;
class PedestalController;
class StateGenerator;
class UnitsController;

// The components of the built scene that hosts, bots and tests reach for. The scene owns
// them; these are plain references.
struct GameScene {
    HexGrid* hexGrid = nullptr;
    UnitsController* units = nullptr;
    BulletsController* bullets = nullptr;
    GameManager* gameManager = nullptr;
    PanelStandIns* panels = nullptr;
    PaintGenerator* paint = nullptr;
    engine::Camera* camera = nullptr;
    CameraController* cameraController = nullptr;
    PedestalController* board = nullptr;
    StateGenerator* stateGenerator = nullptr;
    BackgroundController* background = nullptr;
};

}  // namespace game

#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

// Lays the merge board out in the lowest band of the screen, whatever its shape: a tray
// as wide as the screen behind two rows of four pedestal points, all at one scale chosen
// so that a figure and its level label fit their cell. The board hangs in front of the
// camera (its parent); the layout follows the camera's field of view and the screen's
// aspect whenever they change.
class PedestalBoardLayout : public engine::Component {
public:
    // One cell of the board in board units; figures stand on the cell's lower part and
    // their label floats above them, inside the same cell.
    static constexpr float kCellWidth = 1.7f;
    static constexpr float kCellHeight = 1.5f;
    static constexpr float kMargin = 0.2f;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 2;
    // From a cell's middle down to where the figure's feet stand.
    static constexpr float kFeetBelowCentre = 0.22f;

    engine::Camera* mainCamera = nullptr;
    float distance = 10;
    // The top of the board's band, as a fraction of the screen height from the bottom.
    float bandTop = 0.25f;
    // Board order: the row nearest the thumb first, each row left to right on screen.
    std::vector<engine::Transform*> points;
    // Stretched over the whole band, behind the figures; its collider stops drags there.
    engine::Transform* tray = nullptr;
    // One marker behind each point, in the order of `points`.
    std::vector<engine::Transform*> slots;

    void OnEnable() override;
    void LateUpdate() override;
    void Apply();

    float Scale() const { return scale_; }

private:
    float seenFov_ = -1;
    float seenAspect_ = -1;
    float scale_ = 1;
};

}  // namespace game

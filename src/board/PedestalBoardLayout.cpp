#include "board/PedestalBoardLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"

namespace game {
using engine::Vector3;

namespace {
// The tray lies a little behind the figures, the slot markers just in front of the tray.
constexpr float kTrayDepth = -0.6f;
constexpr float kSlotDepth = -0.55f;
constexpr float kTrayThickness = 0.05f;
constexpr float kSlotInset = 0.12f;
constexpr float kOverscan = 1.04f;
// The rows sit a little below the tray's middle: the top row's labels float above its
// figures and still stay on the tray.
constexpr float kRowsLower = 0.12f;
constexpr float kHeadroom = 0.4f;
}  // namespace

void PedestalBoardLayout::OnEnable() {
    Apply();
}

void PedestalBoardLayout::LateUpdate() {
    if (!mainCamera) return;
    if (mainCamera->fieldOfView() != seenFov_ || world().screen().aspect() != seenAspect_) Apply();
}

void PedestalBoardLayout::Apply() {
    if (!mainCamera) return;
    seenFov_ = mainCamera->fieldOfView();
    seenAspect_ = world().screen().aspect();
    const float halfHeight = distance * std::tan(seenFov_ * 0.5f * engine::Mathf::Deg2Rad);
    const float bandHeight = 2 * halfHeight * bandTop;
    const float bandWidth = 2 * halfHeight * seenAspect_;
    const float designWidth = kCellWidth * kColumns + 2 * kMargin;
    const float designHeight = kCellHeight * kRows + 2 * kMargin;
    // Headroom above the top row: a grown figure there and its label rise past its tile.
    scale_ = std::max(std::min(bandWidth / designWidth, bandHeight / (designHeight + kHeadroom)), 1e-3f);

    // The board is turned to face the camera: its x runs right to left on screen.
    const float centre = -halfHeight + bandHeight * 0.5f;
    transform().SetLocalPosition({0, centre, distance});
    transform().SetLocalScale(Vector3::one() * scale_);
    const float trayWidth = bandWidth / scale_, trayHeight = bandHeight / scale_;
    if (tray) {
        // Lying behind the points, the tray needs to be a little larger (and lower) to
        // fill the same band of the screen; a little more still, so no edge ever shows.
        const float behind = (distance - kTrayDepth * scale_) / distance;
        tray->SetLocalPosition({0, centre * (behind - 1) / scale_ - trayHeight * 0.01f, kTrayDepth});
        tray->SetLocalScale(
            {trayWidth * behind * kOverscan, trayHeight * behind * kOverscan, kTrayThickness});
    }
    // What the tray has over its grid (the headroom, and more on a tall phone) goes mostly
    // above the rows, so a grown figure on the top row and its label stay clear of the paint
    // bar on the tray's top edge.
    const float rowsLower = kRowsLower + std::max(trayHeight - designHeight, 0.0f) * 0.8f;
    // The figures stand nearer the eye than the slots behind them, so where a slot's spot is
    // seen, a figure must stand that much closer to the middle of the screen.
    const float nearer = distance / (distance - kSlotDepth * scale_);
    auto seenAt = [&](float x, float y) {
        return Vector3{x * nearer, ((centre + y * scale_) * nearer - centre) / scale_, 0};
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const int row = static_cast<int>(i) / kColumns, column = static_cast<int>(i) % kColumns;
        const float x = (static_cast<float>(kColumns - 1) * 0.5f - static_cast<float>(column)) * kCellWidth;
        const float y =
            (static_cast<float>(row) - static_cast<float>(kRows - 1) * 0.5f) * kCellHeight - rowsLower;
        if (points[i]) points[i]->SetLocalPosition(seenAt(x, y - kFeetBelowCentre));
        if (i < slots.size() && slots[i]) {
            slots[i]->SetLocalPosition({x, y, kSlotDepth});
            slots[i]->SetLocalScale({kCellWidth - kSlotInset, kCellHeight - kSlotInset, kTrayThickness});
        }
    }
}

}  // namespace game

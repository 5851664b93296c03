#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

// Lets the pieces under its object fall across the screen, each at its own pace and with a
// little sway, and start again at the top once they drop out at the bottom. It runs on the
// real clock, so a won level celebrates even while the game's time stands still.
class ConfettiFall : public engine::Component {
public:
    // Canvas units a second, for the slowest piece; the others fall up to twice as fast.
    float fallSpeed = 260;
    float swayWidth = 40;

    void OnEnable() override;
    void Update() override;

private:
    struct Piece {
        engine::RectTransform* rect;
        float x, speed, phase;
    };
    void Collect();

    std::vector<Piece> pieces_;
    float height_ = 1920;
};

}  // namespace game

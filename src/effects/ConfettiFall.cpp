#include "effects/ConfettiFall.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {
// Canvas units beyond the screen's edge where a piece is out of sight.
constexpr float kMargin = 60;
}  // namespace

void ConfettiFall::Collect() {
    if (!pieces_.empty()) return;
    auto* own = gameObject().GetComponent<engine::RectTransform>();
    if (own) height_ = own->CanvasRect().size.y;
    int i = 0;
    for (engine::Transform* child : transform().children()) {
        auto* rect = child->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // Fixed spreads rather than the world's generator: confetti must not steer anything.
        const float spread = static_cast<float>((i * 7) % 11) / 10.0f;
        pieces_.push_back(
            {rect, rect->anchoredPosition.x, fallSpeed * (1 + spread), static_cast<float>(i) * 1.7f});
        ++i;
    }
}

void ConfettiFall::OnEnable() {
    Collect();
}

void ConfettiFall::Update() {
    const float dt = world().time().unscaledDeltaTime();
    const float t = world().time().unscaledTime();
    for (Piece& p : pieces_) {
        engine::Vector2 at = p.rect->anchoredPosition;
        at.y -= p.speed * dt;
        // Below the screen's foot a piece starts over just above its top.
        const float below = -p.rect->anchorMin.y * height_ - kMargin;
        if (at.y < below) at.y += height_ + 2 * kMargin;
        at.x = p.x + swayWidth * std::sin(t * 2.3f + p.phase);
        p.rect->anchoredPosition = at;
    }
}

}  // namespace game

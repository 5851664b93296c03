#include "ui/CoinFlight.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace game {
using engine::Vector2;

void CoinFlight::Launch(Vector2 from, Vector2 to, Landed landed) {
    Finish();
    if (coins.empty()) {
        if (landed) landed(0, 0);
        return;
    }
    from_ = from;
    to_ = to;
    landed_ = std::move(landed);
    elapsed_ = 0;
    arrived_ = 0;
    flying_ = true;
    for (size_t i = 0; i < coins.size(); ++i) Place(i, 0);
}

void CoinFlight::Finish() {
    if (!flying_) return;
    elapsed_ = 1e6f;
    Update();
}

void CoinFlight::Update() {
    if (!flying_) return;
    elapsed_ += world().time().unscaledDeltaTime();
    const int count = static_cast<int>(coins.size());
    for (int i = 0; i < count; ++i) Place(static_cast<size_t>(i), (elapsed_ - spacing * i) / flightTime);
    while (arrived_ < count && elapsed_ >= spacing * arrived_ + flightTime) {
        ++arrived_;
        if (arrived_ == count) flying_ = false;
        // Copied: the listener may start another flight.
        if (Landed landed = landed_) landed(arrived_, count);
    }
}

void CoinFlight::Place(size_t coin, float t) {
    engine::RectTransform* rect = coins[coin];
    const bool inAir = flying_ && t >= 0 && t < 1;
    rect->gameObject().SetActive(inAir);
    if (!inAir) return;
    // Out along an arc that first swings aside, then straight in: eased so the coins speed up
    // towards the counter, as if it pulled them.
    const float e = t * t;
    const float side = (coin % 2 == 0 ? 1.0f : -1.0f) * 120.0f * (1 - t) * t * 4;
    Vector2 at = from_ + (to_ - from_) * e;
    at.x += side;
    rect->anchoredPosition = at;
    const float s = 1.0f - 0.35f * t;
    rect->transform().SetLocalScale({s, s, 1});
}

}  // namespace game

#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

// A handful of coins that fly one after another from a point of the canvas to another,
// each telling on arrival how many have landed. Runs on the real clock; its coins lie
// under its own object, anchored at the canvas's lower left corner.
class CoinFlight : public engine::Component {
public:
    // Called with 1, 2, ... coins.size() as the coins land.
    using Landed = std::function<void(int landed, int count)>;

    // Editor data: the coin images, hidden until a flight.
    std::vector<engine::RectTransform*> coins;
    float flightTime = 0.55f;
    float spacing = 0.09f;

    // A flight still under way lands its remaining coins at once before the new one starts.
    void Launch(engine::Vector2 from, engine::Vector2 to, Landed landed);
    bool Flying() const { return flying_; }
    // Lands every coin still in the air at once.
    void Finish();

    void Update() override;

private:
    void Place(size_t coin, float t);

    engine::Vector2 from_{}, to_{};
    Landed landed_;
    float elapsed_ = 0;
    int arrived_ = 0;
    bool flying_ = false;
};

}  // namespace game

#pragma once

#include <deque>

#include "engine/Math.h"
#include "engine/input/Input.h"

namespace engine {
class Component;
}
namespace game {
class Game;
}

namespace players {

// The player's finger on the menus: it looks at whatever panel is up for a moment, as a
// person would, then presses its control through the pointer, so the press travels the same
// canvas hit testing as a finger's and only lands if that control is really in front. On
// the first menu it has a look at the store and the settings before it plays; results are
// acknowledged, a lost level is retried by watching the rewarded video to its end (or, with
// no phone services to show one, left through the result's MENU button), and the
// interstitial is closed.
class MenuPlayer {
public:
    // Seconds of real time spent looking at a panel before pressing.
    static constexpr double kLook = 1.0;

    // `shop`: whenever the coins reach an outfit it does not own, it goes to the store and buys it.
    explicit MenuPlayer(game::Game& game, bool shop = false) : game_(&game), shop_(shop) {}
    // Queues at most one pointer event; true when the finger is busy on the menus this frame.
    bool Tick();

private:
    engine::Component* Wanted();
    bool PressWhenReady(engine::Component* control);

    game::Game* game_;
    std::deque<engine::Input::PointerEvent> pending_;
    const engine::Component* looking_ = nullptr;
    double lookUntil_ = 0;
    bool visitedStore_ = false;
    bool visitedSettings_ = false;
    bool shop_ = false;
};

}  // namespace players

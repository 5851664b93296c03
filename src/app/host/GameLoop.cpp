#include "app/host/GameLoop.h"

#include <algorithm>

#include "engine/World.h"

namespace app {

GameLoop::GameLoop(engine::World& world, std::function<void()> players)
    : world_(world), players_(std::move(players)) {}

bool GameLoop::Frame(double now) {
    if (world_.quitting()) return false;
    if (away_) return true;
    const double delta = started_ ? std::clamp(now - last_, 0.0, kLongestFrame) : 0.0;
    started_ = true;
    last_ = now;
    if (players_) players_();
    world_.Step(static_cast<float>(delta));
    return !world_.quitting();
}

void GameLoop::SetAway(bool away) {
    if (away == away_) return;
    away_ = away;
    // The time spent away is not game time: the next frame starts the count again.
    if (!away) started_ = false;
    world_.SetApplicationPause(away);
}

}  // namespace app

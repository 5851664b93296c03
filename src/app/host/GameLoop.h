#pragma once

#include <functional>

namespace engine {
class World;
}

namespace app {

// One frame of the game on the real clock, shared by the desktop window (which calls it in
// its own loop) and the browser (which the page calls once per animation frame). It owns
// what both must do alike: the players' turn before the frame, the clamp on long frames,
// and the application pause when the window or the page is left.
class GameLoop {
public:
    // A frame longer than this is a stall (a dragged window, a tab in the background, a
    // debugger), not game time.
    static constexpr double kLongestFrame = 0.1;

    // `players` is the scripted or simulated player's turn before each frame; may be empty.
    GameLoop(engine::World& world, std::function<void()> players = {});

    // Steps the world by the time since the last frame (`now` in seconds on any steady
    // clock). Does nothing while away. False once the game has quit.
    bool Frame(double now);
    // Leaving (true) or coming back (false): the game hears OnApplicationPause once per
    // change, and saves on leaving. The first frame after coming back counts no time.
    void SetAway(bool away);
    bool away() const { return away_; }

private:
    engine::World& world_;
    std::function<void()> players_;
    double last_ = 0;
    bool started_ = false;
    bool away_ = false;
};

}  // namespace app

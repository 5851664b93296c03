#pragma once

#include <memory>
#include <string>

namespace game {
class Game;
}

namespace render {
class Renderer;
}

namespace desktop {
class FrameTarget;
}

namespace app {

// The picture of a game: the renderer draws the world into an off-screen frame at the
// game's own size, which is then shown in a viewport of the window or the canvas. The
// desktop and the browser draw alike; the simulator has no picture (and links no renderer).
class GameView {
public:
    // Where the frame goes in the drawable, in drawable pixels from its bottom-left corner.
    struct Viewport {
        int x = 0, y = 0;
        int drawableWidth = 0, drawableHeight = 0;
    };

    GameView();
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    // Needs the GL context current.
    bool Init(std::string& error);
    // The game's picture size in pixels.
    void Resize(int width, int height);

    // Prepare, draw, present: one whole picture.
    void Show(game::Game& game, const Viewport& viewport);
    // Into the frame: the draw lists, which are the game's own work of a picture...
    void Prepare(game::Game& game);
    // ...then the GL calls...
    void Draw(game::Game& game);
    // ...then the frame into the drawable, bars around it.
    void Present(const Viewport& viewport);

    render::Renderer& renderer() { return *renderer_; }
    desktop::FrameTarget& target() { return *target_; }

private:
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<desktop::FrameTarget> target_;
};

}  // namespace app

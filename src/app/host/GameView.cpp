/*
 * Draws a game's world into an off-screen frame and then shows that frame in a viewport of the
 * drawable. Init comes first, since it creates the renderer and the target the other methods use.
 * Prepare binds the frame that Draw then renders into, so Show's order must be kept.
 */
#include "app/host/GameView.h"

#include "app/desktop/FrameTarget.h"
#include "render/Renderer.h"
#include "scene/Game.h"

namespace app {

GameView::GameView() = default;

// Defined here, where Renderer and FrameTarget are complete types: the unique_ptr members cannot
// delete types that are only forward declared.
GameView::~GameView() = default;

bool GameView::Init(std::string& error) {
    renderer_ = std::make_unique<render::Renderer>();
    // On failure target_ stays null, so the view must not be resized or shown.
    if (!renderer_->Init(error)) return false;
    target_ = std::make_unique<desktop::FrameTarget>();
    return true;
}

void GameView::Resize(int width, int height) {
    target_->Resize(width, height);
}

void GameView::Show(game::Game& game, const Viewport& viewport) {
    Prepare(game);
    Draw(game);
    Present(viewport);
}

void GameView::Prepare(game::Game& game) {
    target_->Bind();
    renderer_->Prepare(game.world(), game.scene().camera, target_->width(), target_->height());
}

void GameView::Draw(game::Game& game) {
    renderer_->Draw(game.world(), target_->width(), target_->height());
}

void GameView::Present(const Viewport& viewport) {
    target_->Present(viewport.x, viewport.y, target_->width(), target_->height(), viewport.drawableWidth,
                     viewport.drawableHeight);
}

}  // namespace app

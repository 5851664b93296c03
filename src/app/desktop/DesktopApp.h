#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/desktop/PointerScript.h"
#include "app/host/GameView.h"

struct SDL_Window;

namespace engine {
class UrlOpener;
}

namespace app {
class GameHost;
}

namespace desktop {

// The game in a desktop window: SDL2 with an OpenGL ES 3 context, the mouse (or a touch
// screen) as the finger, focus loss as the phone's pause, closing as quitting. The same
// program takes screenshots and measures frames on the virtual clock for tests.
class DesktopApp {
public:
    struct Options {
        std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
        uint64_t seed = 0;
        bool seedGiven = false;
        std::filesystem::path content;
        // Empty: $XDG_DATA_HOME/hexwest/prefs.json when playing, a fresh store in memory for
        // screenshots and benchmarks (so they start from a new player every time).
        std::filesystem::path prefs;
        int width = 540, height = 960;
        std::string screenshot;
        double at = 0;
        std::string script;
        std::string bot;
        // The phone services' stand-in: 0 (NO) plays a machine without them; 1-3 report the
        // MI, OPPO or VIVO channel, and adverts show as stand-in cards.
        int sdkChannel = 0;
        // Empty: the game's own privacy page.
        std::string privacyAddress;
        int benchFrames = 0;
        bool startupTime = false;
    };

    explicit DesktopApp(Options options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    int Run();

private:
    // The prefs file is a file or absent.
    bool CheckFiles(std::string& error) const;
    bool Open(std::string& error);
    bool CreateGame(std::string& error);
    void UpdateSize();
    bool PumpEvents();
    void Pointer(int kind, float windowX, float windowY);
    void RenderFrame();
    app::GameView::Viewport ViewportInWindow() const;
    int Play();
    int Screenshot();
    int Bench();
    void StepVirtual();

    Options options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<app::GameView> view_;
    std::unique_ptr<app::GameHost> host_;
    std::unique_ptr<engine::UrlOpener> urlOpener_;
    std::unique_ptr<struct AudioHolder> audio_;
    PointerScript script_;
    // The game's portrait area inside the drawable, in drawable pixels.
    int viewX_ = 0, viewY_ = 0, viewW_ = 540, viewH_ = 960;
    int drawableW_ = 540, drawableH_ = 960;
    float dpi_ = 1;
    bool held_ = false;
    // The touch that acts as the finger until it lifts (an SDL finger id); -1 when none is down.
    int64_t primaryFinger_ = -1;
    bool firstFrameReported_ = false;
};

}  // namespace desktop

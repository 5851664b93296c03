#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/desktop/PngFile.h"

namespace app {
class GameHost;
class GameView;
}  // namespace app

namespace web {

class LocalStorageKeyValueStore;
class WebAudioOut;
class WebUrlOpener;
class WebVibrator;

// The game in a browser tab: a WebGL2 canvas that the page sizes (portrait, full height,
// bars at the sides on a landscape window), the finger from pointer events, the tab being
// hidden as the phone's pause, localStorage for the save. The page calls Frame once per
// animation frame.
//
// With "?test" in the address the game runs on the virtual clock instead, as the desktop's
// --screenshot does (seed 1, 60 frames a second, the same date), and only moves when the
// page calls Advance: the browser test drives it that way and compares its frames with
// the desktop's. "&memory" keeps the store in memory (the desktop's virtual runs do).
class WebApp {
public:
    static constexpr const char* kNotSaved =
        "Progress is not saved in this session: the address asks for a game kept in memory only.";
    struct Options {
        bool test = false;
        // A fresh store in memory instead of localStorage.
        bool memory = false;
        uint64_t seed = 0;
        bool seedGiven = false;
        std::string bot;
        int sdkChannel = 0;
        std::string privacyAddress;
        // navigator.language, or the page's "lang" parameter.
        std::string locale;
        int width = 540, height = 960;
    };

    explicit WebApp(Options options);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    bool Start(std::string& error);
    // One animation frame on the real clock (`now` in milliseconds); ignored in test mode.
    void Frame(double now);
    // Seconds of game on the virtual clock, then one drawn frame (test mode only).
    void Advance(double seconds);
    // A press, drag or release at canvas pixels from the top-left corner.
    void Pointer(int kind, float x, float y);
    // The canvas's backing size in pixels.
    void Resize(int width, int height);
    void SetAway(bool away);
    // Another tab of the page takes the game: this one saves what it has and stops saving.
    void HandOver();
    // What the browser test checks: a JSON object (see WebApp.cpp).
    std::string State() const;
    // The last drawn frame, rows from the top.
    desktop::Picture ReadFrame() const;
    void Notice(const std::string& text);
    // The table's text for `key` in the player's language once the game is up; until then
    // `untranslated`.
    std::string Said(const char* key, const std::string& untranslated) const;

private:
    void CreateGame(std::string& error);
    void Render();

    Options options_;
    std::unique_ptr<WebAudioOut> audio_;
    std::unique_ptr<WebUrlOpener> urlOpener_;
    std::unique_ptr<WebVibrator> vibrator_;
    std::unique_ptr<app::GameView> view_;
    std::unique_ptr<app::GameHost> host_;
    // The host's store when it is the browser's; null for a store in memory.
    LocalStorageKeyValueStore* localStore_ = nullptr;
    int width_ = 540, height_ = 960;
    bool firstFrameDrawn_ = false;
    // The picture on the canvas, and how many were drawn: a frame like the last is not.
    uint64_t shown_ = 0;
    long framesDrawn_ = 0;
};

}  // namespace web

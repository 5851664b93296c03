#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class AnalyticsTransport;
class Clock;
class FileKeyValueStore;
class KeyValueStore;
class UrlOpener;
class World;
}  // namespace engine

namespace game {
class Game;
class NoticeBanner;
}  // namespace game

namespace players {
class Bot;
class MenuPlayer;
}  // namespace players

namespace app {

class GameLoop;

// One game as a program runs it: its options made from the program's own, the clock (the
// system's, or the virtual one that screenshots, browser tests and the simulator run on),
// the game over the program's store, the stand-in players (a bot, and the menu player that
// takes it through the menus) and the frame on either clock. The desktop window, the
// browser tab and the headless simulator keep only their own platform around it.
class GameHost {
public:
    // 2024-01-01T00:00:00Z: virtual runs date their records the same every time.
    static constexpr std::chrono::seconds kVirtualDate{1704067200};

    struct Options {
        // The manual clock from kVirtualDate, moved only by AdvanceClock, and seed 1 unless one
        // is given; otherwise the system clock and a seed from it.
        bool virtualClock = false;
        std::optional<uint64_t> seed;
        std::filesystem::path content;
        int width = 1080, height = 1920;
        int sdkChannel = 0;
        std::string privacyAddress;
        // The system's locale; the language until the player picks one (see Game::Options).
        std::string locale;
        // Not owned; must outlive the host. Null: the pages are only recorded.
        engine::UrlOpener* urlOpener = nullptr;
        // Where the program sends the analytics events (the transport may date them by the
        // host's clock); empty: nowhere.
        std::function<std::unique_ptr<engine::AnalyticsTransport>(const engine::Clock&)> analytics;
        // What the program subscribes ahead of every component of the scene.
        std::function<void()> beforeScene;
        // "idle", "greedy" or "planner"; empty: nobody but the person at the screen.
        std::string bot;
        // The menu player without a bot too: something that has to reach a level by itself.
        bool menus = false;
        // The menu player also buys each outfit of the store as soon as the coins reach it.
        bool shop = false;
    };

    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Builds the game over `store`, which the host keeps; false with the reason in `error`
    // when the content cannot be read or the bot is unknown (the game, if built, stays until
    // the host goes, so the program tears it down in its own order).
    bool Start(const Options& options, std::unique_ptr<engine::KeyValueStore> store, std::string& error);

    bool HasGame() const { return game_ != nullptr; }
    game::Game& game() { return *game_; }
    engine::World& world();
    engine::KeyValueStore& store() { return *store_; }
    GameLoop& loop() { return *loop_; }

    // The players' turn before a frame: the menus while they are up, the bot after them.
    void TickPlayers();
    // One frame of `seconds` on the virtual clock: the players, the world, then the clock.
    void StepVirtual(float seconds);
    // The virtual clock moved on by `seconds`.
    void AdvanceClock(double seconds);

    // A line on the screen in front of everything, for a few seconds; one asked for before the
    // game is built shows as soon as it is.
    void Notice(const std::string& text);
    // The notice of the string table's `key`, in the player's language.
    void NoticeOf(const std::string& key);
    // Null until the first notice.
    const game::NoticeBanner* notice() const { return notice_; }
    // Every write `store` cannot make says so on the screen (the store must outlive the host's
    // game, as the one handed to Start does).
    void ShowSaveFailures(engine::FileKeyValueStore& store);

private:
    std::unique_ptr<engine::Clock> clock_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::AnalyticsTransport> analytics_;
    std::unique_ptr<game::Game> game_;
    std::unique_ptr<players::Bot> bot_;
    std::unique_ptr<players::MenuPlayer> menus_;
    std::unique_ptr<GameLoop> loop_;
    game::NoticeBanner* notice_ = nullptr;
    std::string pendingNotice_;
    std::string pendingNoticeKey_;
};

}  // namespace app

#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/FrameProfile.h"
#include "engine/platform/CountingVibrator.h"
#include "engine/storage/KeyValueStore.h"
#include "scene/Game.h"

namespace app {
class GameHost;
}

namespace sim {

// Runs the game headless from start-up on the virtual clock, in frames of a fixed length,
// with a bot for a player, and writes what happened to `out`: one line per finished
// level, and with `events` one line per raise of every channel, per change of the panels
// on screen, per analytics event and per log line.
class Simulation {
public:
    struct Options {
        uint64_t seed = 1;
        // 0: no limit.
        int levels = 0;
        // Seconds of the game's real-time clock; 0: no limit.
        double seconds = 0;
        std::filesystem::path contentDirectory;
        // Empty: a fresh in-memory store.
        std::filesystem::path prefs;
        bool realtime = false;
        // Frames per second of the virtual clock. 30 is what the phones run at; the engine's
        // cost per frame does not depend on the frame's length, so fewer frames run faster.
        int fps = 30;
        bool events = false;
        // A last line with the frame-time distribution, the share of each phase of the
        // frame and the heap allocations per frame.
        bool stats = false;
        std::string bot = "greedy";
        // 1 to 15: the run starts with the campaign won up to that level, so the first level
        // played is that state at its own level number; past 15, with the whole campaign won
        // and that level number; 0: a new player.
        int startLevel = 0;
        // Stop once each of the fifteen states has been won (with `levels` as the cap).
        bool untilWon = false;
        // The menu player buys every outfit as soon as its coins reach it.
        bool shop = false;
        // The stand-in of the phone's services reports MI, so a lost level can be retried
        // through its rewarded video.
        int sdkChannel = 1;
        int width = 1080, height = 1920;
        // Seconds of the game's clock one level may run before the run stops as stuck on
        // content that can never finish one. No level of sound content lasts this long
        // (they take one to two minutes); a test makes it short to see the watchdog fire.
        double levelWatchdog = 900;
    };

    Simulation(const Options& options, std::FILE* out);
    ~Simulation();

    // 0 when the run ended as asked, 1 when the time limit came before the levels asked
    // for (or, with `untilWon`, the level cap before the campaign was won), 2 when the game
    // could not start ("hexwest-sim: <file>: <what is wrong>" on stderr), 3 when a level ran
    // for `levelWatchdog` (900) s of the game's clock without ending (the watchdog: content that can never
    // finish a level). A run whose --prefs could not be saved to the end says why on stderr
    // and ends with 2 if it would have ended with 0.
    int Run();
    int finishedLevels() const { return finished_; }

private:
    struct Level;

    bool Start(std::string& error);
    int Play();
    // The observers off and the game torn down: its last saves land before the run is judged.
    void Stop();
    void SeedCampaign(engine::KeyValueStore& store);
    void CountUnits();
    bool CampaignWon() const;
    void Watch();
    void Frame();
    void WriteLevel();
    void WriteWatchdog();
    void WriteStats(double wallSeconds);
    void WritePanels();
    void WriteEvent(const std::string& name, std::string_view args);
    void Line(const std::string& text);
    std::string Stamp() const;

    static void OnRaise(const engine::ChannelBase& channel, std::string_view payload, void* context);

    Options options_;
    std::FILE* out_;
    engine::CountingVibrator vibrator_;
    std::unique_ptr<app::GameHost> host_;
    std::string shownPanels_;
    std::unique_ptr<Level> level_;
    engine::FrameProfile profile_;
    std::vector<int> frameAllocations_;
    int finished_ = 0;
    // Every state won so far, the seeded ones included.
    std::vector<game::StateType> wonStates_;
    bool finishedThisFrame_ = false;
    // Why the last write of --prefs failed; empty once a write lands.
    std::string unsaved_;
};

}  // namespace sim

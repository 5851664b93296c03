/*
 * Plays levels with a bot on a virtual clock and writes the outcome as JSON lines. Start opens the
 * save and the host, and Watch hooks the game's channels before the scene exists. Play then
 * repeats bot tick, world step, unit count and clock advance; the hooked handlers fill level_
 * during the step and raise finishedThisFrame_, and the loop writes the level once the step is
 * over. Run wraps this, tears the game down through Stop and lets a failed save change the exit
 * status.
 */
#include "app/sim/Simulation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/host/AllocationCounter.h"
#include "app/host/GameHost.h"
#include "app/sim/GameHash.h"
#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "effects/VibrationController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/json/JsonRecord.h"
#include "engine/storage/FileKeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "services/AdStandInPanel.h"
#include "services/Analytics.h"
#include "services/StandInJSBridge.h"
#include "ui/GamePanelController.h"
#include "ui/InfoBarController.h"
#include "ui/MainPanelController.h"
#include "ui/PromoPanelController.h"
#include "ui/RatePopupController.h"
#include "ui/ResultPanelController.h"
#include "ui/StorePanelController.h"
#include "units/UnitController.h"
#include "units/UnitsController.h"

namespace sim {
namespace {
using WallClock = std::chrono::steady_clock;

std::string Fixed3(double v) {
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%.3f", v);
    return buffer;
}

// The result carries its own quotation marks, so callers splice it into a line as it is.
std::string Quoted(std::string_view text) {
    std::string out;
    engine::ChannelBase::AppendJson(out, text);
    return out;
}
}  // namespace

// A single instance serves all levels in turn: the level start handler resets the spawn counts and
// peaks, and the finish handler overwrites the rest.
struct Simulation::Level {
    int mission = 0;
    game::StateType state = game::StateType::WA;
    game::LevelResult result = game::LevelResult::Win;
    double gameSeconds = 0;
    int unionCells = 0;
    int enemyCells = 0;
    int spawnedUnion = 0;
    int spawnedEnemy = 0;
    // The most units of each side on the map at once, and of both together.
    int peakUnion = 0;
    int peakEnemy = 0;
    int peakTotal = 0;
    WallClock::time_point wallStart{};
    double wallSeconds = 0;
};

Simulation::Simulation(const Options& options, std::FILE* out)
    : options_(options), out_(out), level_(std::make_unique<Level>()) {}

Simulation::~Simulation() {
    Stop();
}

// Runs at the end of Run and again in the destructor, so it must stay harmless when repeated. The
// observers go before the host, because they use this object and read host_ for their time stamps;
// events raised while the game is torn down must not reach them. The vibrator is withdrawn after
// the host, so it stays in place until the game is gone.
void Simulation::Stop() {
    engine::ChannelBase::SetRaiseObserver(nullptr);
    game::Analytics::SetSink({});
    engine::Log::SetSink({});
    host_.reset();
    game::VibrationController::Init(nullptr);
}

// Seconds on the game's clock. The fallback serves lines written while the host is still building
// the game.
std::string Simulation::Stamp() const {
    return host_ && host_->HasGame() ? Fixed3(host_->world().time().unscaledTimeAsDouble())
                                     : std::string("0.000");
}

void Simulation::Line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
}

// The arguments are pasted in unescaped, so they must already be valid JSON; the name is quoted
// here.
void Simulation::WriteEvent(const std::string& name, std::string_view args) {
    Line("{\"t\": " + Stamp() + ", \"event\": " + Quoted(name) + ", \"args\": " + std::string(args) + "}");
}

// A plain function pointer cannot carry the object, so the context given to SetRaiseObserver in
// Watch brings it back.
void Simulation::OnRaise(const engine::ChannelBase& channel, std::string_view payload, void* context) {
    static_cast<Simulation*>(context)->WriteEvent(channel.name(), payload);
}

void Simulation::Watch() {
    // Subscribed before the scene is built, so these run ahead of every component's handler.
    engine::SubscriptionKey key;
    key.owner = this;
    game::GameManager::LevelStartAction.Add(key, [this] {
        level_->spawnedUnion = level_->spawnedEnemy = 0;
        level_->peakUnion = level_->peakEnemy = level_->peakTotal = 0;
        level_->wallStart = WallClock::now();
    });
    game::GameManager::LevelFinishAction.Add(key, [this](game::LevelResult result) {
        game::Game& g = host_->game();
        const game::Player& player = g.playerStorage().ConcretePlayer();
        // Copied now rather than in WriteLevel: handlers that run later in the same step may move
        // the player on to the next mission and state.
        level_->mission = player.PlayerCurrentMission();
        level_->state = player.CurrecyStateType();
        level_->result = result;
        level_->gameSeconds = g.world().time().timeAsDouble() - g.scene().gameManager->StartLevelTime();
        level_->unionCells = g.registry().CountUnionHex();
        level_->enemyCells = g.registry().CountEnemyHex();
        level_->wallSeconds = std::chrono::duration<double>(WallClock::now() - level_->wallStart).count();
        // A state won twice is listed twice, which does no harm, as CampaignWon asks only whether
        // it is present.
        if (result == game::LevelResult::Win) wonStates_.push_back(level_->state);
        // Only a flag is raised here. The line, with its hash, is written after the step, when the
        // other handlers of this frame have run.
        finishedThisFrame_ = true;
    });
    game::UnitsController::SpawnUnitAction.Add(
        key, [this](int count, engine::Transform*, game::UnitType, game::GroupingType side) {
            (side == game::GroupingType::Union ? level_->spawnedUnion : level_->spawnedEnemy) += count;
        });
    // The handlers above are needed by every run, for results, wins and the end of a level; those
    // below feed only the event output.
    if (!options_.events) return;
    engine::ChannelBase::SetRaiseObserver(&Simulation::OnRaise, this);
    game::Analytics::SetSink([this](const game::Analytics::LevelEvent& e) {
        // Numbers go out as JSON strings, so level 5 is written as "5". A start carries the level
        // number alone; leaving a level is written as level_finish with the result "Quit".
        std::string params = "{\"level_number\": " + Quoted(std::to_string(e.level));
        if (e.kind != game::Analytics::LevelEvent::Kind::Start) {
            const bool left = e.kind == game::Analytics::LevelEvent::Kind::Leave;
            params += ", \"result\": " + Quoted(left ? "Quit" : game::ToString(e.result));
            params += ", \"time\": " + Quoted(std::to_string(e.time));
        }
        params += "}";
        const char* name =
            e.kind == game::Analytics::LevelEvent::Kind::Start ? "level_start" : "level_finish";
        Line("{\"t\": " + Stamp() + ", \"event\": \"analytics\", \"name\": \"" + name +
             "\", \"params\": " + params + "}");
    });
    engine::Log::SetSink([this](std::string_view text) {
        Line("{\"t\": " + Stamp() + ", \"event\": \"log\", \"text\": " + Quoted(text) + "}");
    });
}

// The two saved records of a player who has won the campaign's first startLevel − 1 states
// in a row: the next state of the list is played at its own level number. Past the
// campaign's length every state is won and the level number is startLevel: the game then
// hands a state back, as after any win once the campaign is over.
void Simulation::SeedCampaign(engine::KeyValueStore& store) {
    game::Country country;
    std::vector<game::State> states = country.States();
    // startLevel must be at least 1, which Start checks, or the cast would turn a negative count
    // into a huge one. For startLevel 4, won is 3: states 0 to 2 go to the player and states[3]
    // becomes the current one.
    const size_t won = static_cast<size_t>(options_.startLevel - 1);
    for (size_t i = 0; i < won && i < states.size(); ++i) {
        states[i].SetGrouping(game::GroupingType::Union);
        // Entered as wins too, so that CampaignWon does not wait for states the player was given
        // at the start.
        wonStates_.push_back(states[i].StateType());
    }
    game::Player player;
    player.SetPlayerCurrentMission(options_.startLevel);
    if (won < states.size()) player.SetCurrecyStateType(states[won].StateType());
    // The keys of a new PlayerStorage and StateStorage.
    store.SetString("_playerSave_SW", engine::JsonRecord::ToJson(player));
    store.SetString("_countrySave", engine::JsonRecord::ToJson(game::Country(states)));
}

// Counted from the wins themselves: the last state's win already hands a random state back
// to an enemy faction, so the campaign's owners never all show the player's colours then.
bool Simulation::CampaignWon() const {
    for (const game::State& state : host_->game().stateStorage().Country().States())
        if (std::find(wonStates_.begin(), wonStates_.end(), state.StateType()) == wonStates_.end())
            return false;
    return true;
}

// Sampled once after each step. The total is the peak of one moment, not the sum of the two peaks:
// 10 against 4 and later 6 against 9 gives peaks of 10 and 9 but a total of 15.
void Simulation::CountUnits() {
    const std::vector<game::UnitController*>* units = host_->game().registry().UnitControllers();
    if (!units || !host_->game().registry().InGame()) return;
    int own = 0, enemy = 0;
    for (const game::UnitController* unit : *units)
        if (unit->IsBusy()) ++(unit->GroupingType() == game::GroupingType::Union ? own : enemy);
    level_->peakUnion = std::max(level_->peakUnion, own);
    level_->peakEnemy = std::max(level_->peakEnemy, enemy);
    level_->peakTotal = std::max(level_->peakTotal, own + enemy);
}

bool Simulation::Start(std::string& error) {
    // The channels are static and outlive a Simulation, so handlers left by an earlier one in this
    // process must go before new ones are added.
    engine::ChannelBase::ClearAll();
    // A folder, a FIFO or a device named by mistake is the user's, not a save to repair.
    if (!options_.prefs.empty()) {
        if (std::string kind = engine::AtomicFile::NotAFile(options_.prefs); !kind.empty()) {
            error =
                options_.prefs.string() + ": " + kind + "; --prefs must name a prefs file (left it as it is)";
            return false;
        }
    }
    std::unique_ptr<engine::KeyValueStore> store;
    if (options_.prefs.empty()) {
        store = std::make_unique<engine::MemoryKeyValueStore>();
    } else {
        auto file = std::make_unique<engine::FileKeyValueStore>(
            options_.prefs, engine::FileKeyValueStore::Writers::kSoleWriter);
        // A run on a save another game holds could only lose its wins or theirs.
        if (std::string elsewhere = file->inUseElsewhere(); !elsewhere.empty()) {
            error = elsewhere + "; one game at a time writes a save";
            return false;
        }
        // Keeps the outcome of the latest write only: a later success clears an earlier failure.
        // Run reads it at the end.
        file->SetWriteObserver([this](bool saved, const std::string& why) { unsaved_ = saved ? "" : why; });
        store = std::move(file);
    }
    // Done before the store is handed to the host, so the game finds the records as it would an
    // ordinary save. With a prefs file they replace the two records already in it.
    if (options_.startLevel > 0) SeedCampaign(*store);
    game::VibrationController::Init(&vibrator_);
    app::GameHost::Options o;
    o.virtualClock = true;
    o.seed = options_.seed;
    o.content = options_.contentDirectory;
    o.sdkChannel = options_.sdkChannel;
    o.width = options_.width;
    o.height = options_.height;
    o.beforeScene = [this] { Watch(); };
    o.bot = options_.bot;
    o.menus = true;
    o.shop = options_.shop;
    // Assigned before Start is called, so after a failure host_ can exist without a game. That is
    // why Run and Stamp also ask HasGame.
    host_ = std::make_unique<app::GameHost>();
    if (!host_->Start(o, std::move(store), error)) return false;
    // The host takes no name for no bot; the simulator always needs a player.
    if (options_.bot.empty()) {
        error = "unknown bot \"\" (idle, greedy, planner)";
        return false;
    }
    return true;
}

// Writes a line only when the set of visible panels has changed. The panels are added in a fixed
// order, so comparing the joined text is enough to compare the sets.
void Simulation::WritePanels() {
    const game::GameScene& s = host_->game().scene();
    auto shown = [](const auto* container) {
        return container && container->gameObject().activeInHierarchy();
    };
    std::string list;
    auto add = [&list](bool on, const char* name) {
        if (!on) return;
        list += list.empty() ? "" : ", ";
        list += Quoted(name);
    };
    add(s.promoPanel && shown(s.promoPanel->panelContainer), "Promo");
    add(s.mainPanel && shown(s.mainPanel->panelContainer), "Main");
    add(s.storePanel && shown(s.storePanel->panelContainer), "Store");
    add(s.hud && shown(s.hud->panelContainer), "Game");
    add(s.resultPanel && shown(s.resultPanel->panelContainer), "LevelResult");
    add(s.ratePopup && shown(s.ratePopup->panelContainer), "PU_RateUs");
    add(s.infoBar && shown(s.infoBar->container), "InfoBar");
    add(s.infoBar && s.infoBar->settingsPanel && s.infoBar->settingsPanel->gameObject().activeInHierarchy(),
        "Settings");
    add(host_->game().sdk().videoShowing(), "RewardedVideo");
    add(host_->game().sdk().interstitialShowing(), "Interstitial");
    if (list == shownPanels_) return;
    shownPanels_ = list;
    Line("{\"t\": " + Stamp() + ", \"event\": \"panels\", \"shown\": [" + list + "]}");
}

void Simulation::WriteLevel() {
    const Level& l = *level_;
    // Game seconds per real second: 90 game seconds played in 1.5 real ones give 60.0. A level
    // without measured real time reports 0 instead of dividing by it.
    const double speed = l.wallSeconds > 0 ? l.gameSeconds / l.wallSeconds : 0;
    char speedText[48];
    std::snprintf(speedText, sizeof(speedText), "%.1f", speed);
    Line(
        "{\"level\": " + std::to_string(l.mission) + ", \"state\": " + Quoted(game::ToString(l.state)) +
        ", \"result\": " + Quoted(game::ToString(l.result)) + ", \"game_seconds\": " + Fixed3(l.gameSeconds) +
        ", \"union_cells\": " + std::to_string(l.unionCells) + ", \"enemy_cells\": " +
        std::to_string(l.enemyCells) + ", \"spawned\": {\"union\": " + std::to_string(l.spawnedUnion) +
        ", \"enemy\": " + std::to_string(l.spawnedEnemy) +
        "}, \"peak_units\": {\"union\": " + std::to_string(l.peakUnion) +
        ", \"enemy\": " + std::to_string(l.peakEnemy) + ", \"total\": " + std::to_string(l.peakTotal) +
        "}, \"speed\": " + speedText + ", \"hash\": \"" + GameHash::Hex(GameHash::Of(host_->game())) + "\"}");
    // Flushed per level, so that a reader on a pipe gets the result at once and a killed process
    // keeps the levels it finished.
    std::fflush(out_);
}

// The level the watchdog stopped, so that a report can say where a run got stuck.
void Simulation::WriteWatchdog() {
    // The player's record is asked because level_ gets its mission and state only when a level
    // finishes. The peak does come from level_, and is still the previous level's if no new one
    // has started.
    const game::Player& player = host_->game().playerStorage().ConcretePlayer();
    Line("{\"watchdog\": {\"level\": " + std::to_string(player.PlayerCurrentMission()) +
         ", \"state\": " + Quoted(game::ToString(player.CurrecyStateType())) +
         ", \"seconds\": " + Fixed3(options_.levelWatchdog) + ", \"finished\": " + std::to_string(finished_) +
         ", \"peak_units\": " + std::to_string(level_->peakTotal) + "}}");
}

void Simulation::WriteStats(double wallSeconds) {
    if (!options_.stats || profile_.frameSeconds.empty()) return;
    // Detached first, so the world no longer writes to profile_ while it is summed up.
    host_->game().world().SetProfile(nullptr);
    const engine::FrameProfile& p = profile_;
    auto us = [](double seconds) { return Fixed3(seconds * 1e6); };
    const double total = p.totalSeconds();
    std::string share;
    for (int i = 0; i < engine::FrameProfile::kPhaseCount; ++i) {
        if (i) share += ", ";
        share += std::string("\"") + engine::FrameProfile::kPhaseNames[i] +
                 "\": " + Fixed3(total > 0 ? p.seconds[static_cast<size_t>(i)] / total : 0);
    }
    // The first seconds build the scene and fill the pools; what a steady frame costs is
    // read from the rest.
    std::vector<int> steady(
        frameAllocations_.begin() +
            std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(frameAllocations_.size()) / 10,
                                     options_.fps * 10),
        frameAllocations_.end());
    // The part skipped above is the smaller of a tenth of the frames and ten seconds' worth. At 60
    // frames a second a run of 3000 frames skips 300, and one of 36000 skips 600.
    long sum = 0;
    for (int a : steady) sum += a;
    std::vector<int> sorted = steady;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        // The index is rounded down: for 200 samples and q = 0.95, 0.95 × 199 = 189.05 picks the
        // element at 189.
        return sorted.empty() ? 0 : sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    // The clock of the whole run, including the time between levels, unlike the speed WriteLevel
    // gives for one level.
    const double gameSeconds = host_->game().world().time().unscaledTimeAsDouble();
    Line("{\"stats\": {\"frames\": " + std::to_string(p.frameSeconds.size()) +
         ", \"speed\": " + Fixed3(wallSeconds > 0 ? gameSeconds / wallSeconds : 0) +
         ", \"frame_us\": {\"mean\": " + us(total / static_cast<double>(p.frameSeconds.size())) +
         ", \"median\": " + us(p.Quantile(0.5)) + ", \"p95\": " + us(p.Quantile(0.95)) +
         ", \"p99\": " + us(p.Quantile(0.99)) + ", \"max\": " + us(p.Quantile(1.0)) + "}, \"share\": {" +
         share + "}, \"allocations_per_frame\": {\"mean\": " +
         Fixed3(steady.empty() ? 0 : static_cast<double>(sum) / static_cast<double>(steady.size())) +
         ", \"median\": " + std::to_string(at(0.5)) + ", \"p95\": " + std::to_string(at(0.95)) +
         ", \"max\": " + std::to_string(sorted.empty() ? 0 : sorted.back()) + "}}}");
}

int Simulation::Run() {
    const int status = Play();
    if (!host_ || !host_->HasGame()) return status;
    // The host is torn down before unsaved_ is read, so that a write made during the teardown is
    // still taken into account.
    Stop();
    if (unsaved_.empty()) return status;
    std::fprintf(stderr, "hexwest-sim: could not save --prefs %s\n", unsaved_.c_str());
    // A failed save turns success into 2, but a status of 1 or 3 already tells of a failure and is
    // kept.
    return status == 0 ? 2 : status;
}

// Returns 0 when the run did what was asked, 1 when it ended short of the levels or the campaign
// win it was given, 2 when it could not start, and 3 when the watchdog stopped it.
int Simulation::Play() {
    std::string error;
    if (!Start(error)) {
        std::fprintf(stderr, "hexwest-sim: %s\n", error.c_str());
        return 2;
    }
    engine::World& world = host_->game().world();
    const double limit = options_.seconds;
    double lastEnd = 0;
    const float frame = 1.0f / static_cast<float>(options_.fps);
    // The step takes a float, but the clock is advanced by the double, so rounding does not pile
    // up over a long run. Both need fps above 0.
    const double frameSeconds = 1.0 / options_.fps;
    const WallClock::time_point wallStart = WallClock::now();
    auto wallSeconds = [&] { return std::chrono::duration<double>(WallClock::now() - wallStart).count(); };
    if (options_.stats) world.SetProfile(&profile_);
    // A limit of 0 or less means no time limit; the run then ends through its level count, a won
    // campaign or the watchdog.
    while (limit <= 0 || world.time().unscaledTimeAsDouble() < limit) {
        // The bot acts before the step, so input it queues is already waiting when the world
        // advances.
        host_->TickPlayers();
        // Read right around the step, so that allocations made by the bot and by the report lines
        // stay out of the frame's figure.
        const long allocationsBefore = app::AllocationCount();
        world.Step(frame);
        if (options_.stats)
            frameAllocations_.push_back(static_cast<int>(app::AllocationCount() - allocationsBefore));
        CountUnits();
        if (options_.events) WritePanels();
        // The clock moves by exactly one frame however long the step really took, which keeps game
        // time independent of the machine's speed.
        host_->AdvanceClock(frameSeconds);
        if (finishedThisFrame_) {
            finishedThisFrame_ = false;
            ++finished_;
            lastEnd = world.time().unscaledTimeAsDouble();
            WriteLevel();
            // Asked before the level cap, so a campaign won on the very last level allowed returns
            // 0 and not 1.
            if (options_.untilWon && CampaignWon()) {
                WriteStats(wallSeconds());
                return 0;
            }
            if (options_.levels > 0 && finished_ >= options_.levels) {
                WriteStats(wallSeconds());
                return options_.untilWon ? 1 : 0;
            }
        }
        // Measured on the game's clock from the last finished level, or from 0 before the first.
        // With a watchdog of 600 and a level ended at 250, the run stops once the clock passes
        // 850.
        if (world.time().unscaledTimeAsDouble() - lastEnd > options_.levelWatchdog) {
            WriteWatchdog();
            std::fflush(out_);
            std::fprintf(stderr,
                         "hexwest-sim: no level ended within %.0f s of the game's clock (after %d finished); "
                         "the content cannot finish a level\n",
                         options_.levelWatchdog, finished_);
            return 3;
        }
        // Sleeps until an absolute moment counted from the start of the run, so the time lost in a
        // slow frame is made up by the next ones instead of delaying all that follow.
        if (options_.realtime)
            std::this_thread::sleep_until(wallStart +
                                          std::chrono::duration<double>(world.time().unscaledTimeAsDouble()));
    }
    WriteStats(wallSeconds());
    std::fflush(out_);
    // Reached only when the time limit ran out. If a level count was asked for, it was not met, as
    // meeting it returns from inside the loop.
    if (options_.levels > 0) {
        std::fprintf(stderr, "hexwest-sim: stopped after %.0f s with %d of %d levels finished\n", limit,
                     finished_, options_.levels);
        return 1;
    }
    return 0;
}

}  // namespace sim

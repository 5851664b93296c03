#include "app/host/GameHost.h"

#include <utility>

#include "app/host/GameLoop.h"
#include "app/players/Bot.h"
#include "app/players/MenuPlayer.h"
#include "engine/World.h"
#include "engine/platform/AnalyticsTransport.h"
#include "engine/platform/Clock.h"
#include "engine/storage/FileKeyValueStore.h"
#include "engine/storage/KeyValueStore.h"
#include "scene/Game.h"
#include "ui/NoticeBanner.h"
#include "ui/UIBuilder.h"

namespace app {

GameHost::GameHost() = default;

GameHost::~GameHost() {
    loop_.reset();
    bot_.reset();
    menus_.reset();
    // The scene's teardown saves through the store and may still report to the analytics.
    game_.reset();
    notice_ = nullptr;
}

bool GameHost::Start(const Options& options, std::unique_ptr<engine::KeyValueStore> store,
                     std::string& error) {
    store_ = std::move(store);
    if (options.virtualClock)
        clock_ = std::make_unique<engine::ManualClock>(engine::Clock::TimePoint(kVirtualDate));
    else
        clock_ = std::make_unique<engine::SystemClock>();
    if (options.analytics) analytics_ = options.analytics(*clock_);
    game::Game::Options g;
    g.seed = options.seed           ? *options.seed
             : options.virtualClock ? 1
                                    : static_cast<uint64_t>(clock_->UtcNow().time_since_epoch().count());
    g.contentDirectory = options.content;
    g.store = store_.get();
    g.clock = clock_.get();
    g.screenWidth = options.width;
    g.screenHeight = options.height;
    g.sdkChannel = options.sdkChannel;
    g.privacyAddress = options.privacyAddress;
    g.locale = options.locale;
    g.urlOpener = options.urlOpener;
    g.analytics = analytics_.get();
    g.beforeScene = options.beforeScene;
    game_ = game::Game::Create(g, error);
    if (!game_) return false;
    if (!options.bot.empty()) {
        bot_ = players::Bot::Make(options.bot, *game_);
        if (!bot_) {
            // A value pasted by mistake may be megabytes long; its start is enough to know it.
            constexpr size_t kShown = 40;
            const std::string shown =
                options.bot.size() > kShown ? options.bot.substr(0, kShown) + "..." : options.bot;
            error = "unknown bot \"" + shown + "\" (idle, greedy, planner)";
            return false;
        }
    }
    if (bot_ || options.menus) menus_ = std::make_unique<players::MenuPlayer>(*game_, options.shop);
    loop_ = std::make_unique<GameLoop>(game_->world(), [this] { TickPlayers(); });
    if (!pendingNoticeKey_.empty()) NoticeOf(std::exchange(pendingNoticeKey_, {}));
    if (!pendingNotice_.empty()) Notice(std::exchange(pendingNotice_, {}));
    return true;
}

void GameHost::NoticeOf(const std::string& key) {
    // In the player's language, which only the game's table knows: until the game is up
    // the key waits.
    if (!game_) {
        pendingNoticeKey_ = key;
        return;
    }
    Notice(game_->content().strings.Get(key));
}

void GameHost::Notice(const std::string& text) {
    if (!game_) {
        pendingNotice_ = text;
        return;
    }
    // Built on first use, so a game that never needs one has the scene it always had.
    if (!notice_) {
        game::UIBuilder ui(game_->world());
        notice_ = game::NoticeBanner::Build(ui);
    }
    notice_->Show(text);
}

void GameHost::ShowSaveFailures(engine::FileKeyValueStore& store) {
    // Another game's save is said at once, before anything could be lost, and at each save
    // point after; any other failure when a save point finds it.
    if (!store.inUseElsewhere().empty()) NoticeOf("notice.inUseElsewhere");
    store.SetWriteObserver([this, &store](bool saved, const std::string&) {
        if (saved) return;
        NoticeOf(store.inUseElsewhere().empty() ? "notice.cannotSaveHere" : "notice.inUseElsewhere");
    });
}

engine::World& GameHost::world() {
    return game_->world();
}

void GameHost::TickPlayers() {
    if (menus_ && menus_->Tick()) return;
    if (bot_) bot_->Tick();
}

void GameHost::StepVirtual(float seconds) {
    TickPlayers();
    game_->world().Step(seconds);
    AdvanceClock(seconds);
}

void GameHost::AdvanceClock(double seconds) {
    static_cast<engine::ManualClock&>(*clock_).Advance(
        std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
            std::chrono::duration<double>(seconds)));
}

}  // namespace app

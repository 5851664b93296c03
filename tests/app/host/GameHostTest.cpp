/*
 * Runs the whole game host without a window, on a virtual clock that the tests move with
 * StepVirtual. Each test fills in Options, hands Start a store to own and then looks at what comes
 * out: analytics events, an error text or the notice on the screen. The save tests keep a plain
 * reference to the store they gave away and connect it with ShowSaveFailures before Start, so that
 * a failure during the start is shown too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "engine/World.h"
#include "engine/platform/AnalyticsTransport.h"
#include "engine/platform/Clock.h"
#include "engine/storage/FileKeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "scene/Game.h"
#include "ui/NoticeBanner.h"

namespace {

std::filesystem::path ContentDirectory() {
    // The first parent_path drops the file name and the other three climb from tests/app/host to
    // the root of the tree, so the content is found whatever the working directory, provided the
    // compiler was given an absolute path.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "content";
}

app::GameHost::Options VirtualRun(const std::string& bot) {
    app::GameHost::Options o;
    o.virtualClock = true;
    o.content = ContentDirectory();
    o.sdkChannel = 1;
    o.bot = bot;
    return o;
}

TEST(GameHost, TheProgramsAnalyticsHearTheBotsFirstLevelOnTheVirtualDate) {
    // Set only when Start calls the factory below, and pointing into a transport the factory has
    // given away: it may be read after Start succeeds and while the host lives.
    engine::RecordingAnalyticsTransport* events = nullptr;
    engine::Clock::TimePoint madeAt{};
    app::GameHost::Options o = VirtualRun("greedy");
    o.analytics = [&](const engine::Clock& clock) {
        // The clock is read inside the factory, which shows that it already stands at the virtual
        // date when the transport is made.
        madeAt = clock.UtcNow();
        auto transport = std::make_unique<engine::RecordingAnalyticsTransport>();
        events = transport.get();
        return transport;
    };
    app::GameHost host;
    std::string error;
    ASSERT_TRUE(host.Start(o, std::make_unique<engine::MemoryKeyValueStore>(), error)) << error;
    EXPECT_EQ(madeAt, engine::Clock::TimePoint(app::GameHost::kVirtualDate));
    // The menu player takes the bot from the promo panel into the first level.
    while (events->events().empty() && host.world().time().unscaledTimeAsDouble() < 60)
        host.StepVirtual(1.0f / 30.0f);
    ASSERT_FALSE(events->events().empty()) << "no level started within a minute";
    EXPECT_EQ(events->events().front().name, "level_start");
}

TEST(GameHost, AnUnknownBotIsRefusedWithTheNamesItCouldHaveBeen) {
    app::GameHost host;
    std::string error;
    EXPECT_FALSE(host.Start(VirtualRun("clever"), std::make_unique<engine::MemoryKeyValueStore>(), error));
    EXPECT_EQ(error, "unknown bot \"clever\" (idle, greedy, planner)");
    app::GameHost again;
    // A name of 1,048,576 letters: the message quotes the first 40 and an ellipsis, so a huge
    // argument cannot flood the error.
    EXPECT_FALSE(again.Start(VirtualRun(std::string(1 << 20, 'x')),
                             std::make_unique<engine::MemoryKeyValueStore>(), error));
    EXPECT_EQ(error, "unknown bot \"" + std::string(40, 'x') + "...\" (idle, greedy, planner)");
}

// The save's folder is a file: every write fails, as on a read-only or full disk. The player
// is told on the screen, once per failing save, and the game goes on.
TEST(GameHost, ASaveThatCannotBeWrittenIsSaidOnTheScreen) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("hexwest-host-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // With a regular file named blocked, no folder of that name can be made, so prefs.json below
    // it cannot be written. Unlike permission bits, this stops root as well.
    std::ofstream(folder / "blocked") << "in the way";
    app::GameHost host;
    auto store = std::make_unique<engine::FileKeyValueStore>(folder / "blocked" / "prefs.json");
    // Taken before the move below, which leaves the unique_ptr empty.
    engine::FileKeyValueStore& file = *store;
    host.ShowSaveFailures(file);
    std::string error;
    ASSERT_TRUE(host.Start(VirtualRun("idle"), std::move(store), error)) << error;
    auto steps = [&](double seconds) {
        // Whole steps only, the fraction is cut off: 2.5 seconds make 75 steps.
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) host.StepVirtual(1.0f / 30.0f);
    };
    // No step runs between this and the checks, so the notice has to come up within the failing
    // call itself.
    file.SetString("k", "1");
    ASSERT_NE(host.notice(), nullptr);
    EXPECT_TRUE(host.notice()->showing());
    EXPECT_EQ(host.notice()->text(), host.game().content().strings.Get("notice.cannotSaveHere"));
    // One second past the notice's time, so rounding in the steps cannot leave it up.
    steps(game::NoticeBanner::kShownSeconds + 1);
    EXPECT_FALSE(host.notice()->showing());
    file.SetString("k", "2");
    EXPECT_TRUE(host.notice()->showing()) << "the next failing save says so again";

    // With the file out of the way the folder can be made, and the next Save has to leave nothing
    // pending.
    std::filesystem::remove(folder / "blocked");
    file.Save();
    EXPECT_FALSE(file.pending()) << "the store kept trying";
    std::filesystem::remove_all(folder);
}

// A second window on a save another one holds says so as it opens, and again at every save
// point, and never writes.
TEST(GameHost, ASecondWindowOnTheSaveSaysItPlaysWithoutSaving) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("hexwest-second-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    using Writers = engine::FileKeyValueStore::Writers;
    // Stays open to the end of the test, as its hold on the save is what keeps the second store
    // from writing.
    engine::FileKeyValueStore first(folder / "prefs.json", Writers::kSoleWriter);
    first.SetString("k", "first");
    app::GameHost host;
    auto store = std::make_unique<engine::FileKeyValueStore>(folder / "prefs.json", Writers::kSoleWriter);
    engine::FileKeyValueStore& second = *store;
    host.ShowSaveFailures(second);
    std::string error;
    ASSERT_TRUE(host.Start(VirtualRun("idle"), std::move(store), error)) << error;
    ASSERT_NE(host.notice(), nullptr);
    // Nothing has been set through the second store yet: opening it is enough to raise the notice.
    EXPECT_TRUE(host.notice()->showing());
    EXPECT_EQ(host.notice()->text(), host.game().content().strings.Get("notice.inUseElsewhere"));
    for (int i = 0; i < static_cast<int>((game::NoticeBanner::kShownSeconds + 1) * 30); ++i)
        host.StepVirtual(1.0f / 30.0f);
    second.SetString("k", "second");
    EXPECT_TRUE(host.notice()->showing());
    // A third store reads the file afresh, since the second could answer from its own memory with
    // the value it was just given.
    EXPECT_EQ(engine::FileKeyValueStore(folder / "prefs.json").GetString("k"), "first");
    std::filesystem::remove_all(folder);
}

}  // namespace

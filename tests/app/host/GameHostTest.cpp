#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/host/GameHost.h"
#include "engine/World.h"
#include "engine/platform/AnalyticsTransport.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"

namespace {

std::filesystem::path ContentDirectory() {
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
    engine::RecordingAnalyticsTransport* events = nullptr;
    engine::Clock::TimePoint madeAt{};
    app::GameHost::Options o = VirtualRun("greedy");
    o.analytics = [&](const engine::Clock& clock) {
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
}

}  // namespace

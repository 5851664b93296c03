/*
 * Drives StandInJSBridge mainly through the static Sdk calls, as the game would, and checks its
 * answers and its adverts. Advert states take two steps: the bridge puts them on the main loop
 * queue, and draining the queue hands them to the callback. The clock is a plain number owned by
 * the fixture, so five seconds of video pass without waiting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Screen.h"
#include "engine/platform/MainLoopQueue.h"
#include "engine/platform/UrlOpener.h"
#include "services/Kelmo/Sdk.h"
#include "services/StandInJSBridge.h"

namespace {
using game::StandInJSBridge;
using Kelmo::AdState;
using Kelmo::Sdk;

class StandInJSBridgeTest : public ::testing::Test {
protected:
    // Detaches Sdk while the bridge and the screen still exist, since members are destroyed only
    // after this body.
    ~StandInJSBridgeTest() override {
        Sdk::Init(nullptr);
        Sdk::SetScreen(nullptr);
    }

    // Has to come first in a test, because the other helpers use the bridge without checking that
    // it exists.
    StandInJSBridge& Make(int channel) {
        StandInJSBridge::Settings s;
        s.channel = channel;
        s.serviceEmail = "kefu@hexwest.example";
        s.remoteData = {{"is_shen_he", "1"}};
        s.privacyUrl = "https://hexwest.example/privacy";
        s.moreGamesUrl = "https://hexwest.example/games";
        screen.width = 1080;
        screen.height = 2340;
        // The clock lambda reads `now` at each call, so changing the field moves the bridge's
        // time.
        bridge.emplace(
            s, queue, [this] { return now; }, &opener, &screen);
        Sdk::Init(&*bridge);
        return *bridge;
    }
    Sdk::Callback Record() {
        return [this](AdState s) { states.push_back(s); };
    }
    // One frame of the main loop at `t` seconds of real time.
    void FrameAt(double t) {
        now = t;
        // Tick goes before Drain so that what the tick queues is delivered in the same frame.
        bridge->Tick();
        queue.Drain();
    }

    double now = 100;
    engine::MainLoopQueue queue;
    engine::RecordingUrlOpener opener;
    engine::Screen screen;
    // Declared after the queue, opener and screen it points to, so it is destroyed before them.
    std::optional<StandInJSBridge> bridge;
    std::vector<AdState> states;
};

TEST_F(StandInJSBridgeTest, WithoutAChannelItIsAMachineWithoutThePhoneServices) {
    Make(0);
    EXPECT_FALSE(bridge->isAndroid());
    Sdk::showVideo(Record());
    // With channel 0 the refusal arrives inside the call itself; no queue has been drained yet.
    EXPECT_EQ(states, std::vector<AdState>{AdState::ERROR});
    EXPECT_FALSE(bridge->videoShowing());
    EXPECT_EQ(Sdk::getServiceEmail(), "");
}

TEST_F(StandInJSBridgeTest, AnswersTheQueriesFromItsSettings) {
    Make(static_cast<int>(Kelmo::Channel::OPPO));
    EXPECT_EQ(Sdk::getChannel(), Kelmo::Channel::OPPO);
    EXPECT_EQ(Sdk::getServiceEmail(), "kefu@hexwest.example");
    EXPECT_EQ(Sdk::getScreenSize(), Kelmo::Size(1080, 2340));
    // The fallback is false here and true in the next query, the opposite of each expected result,
    // so neither can come from the fallback.
    EXPECT_TRUE(Sdk::getRemoteData(Kelmo::RemoteDataKey::is_shen_he, false));
    // A switch it has no value for answers null, which reads as 0.
    EXPECT_FALSE(Sdk::getRemoteData(Kelmo::RemoteDataKey::is_shield_area, true));
    Sdk::showPrivacy();
    Sdk::showMoreGame();
    EXPECT_EQ(opener.urls(),
              (std::vector<std::string>{"https://hexwest.example/privacy", "https://hexwest.example/games"}));
}

TEST_F(StandInJSBridgeTest, AWatchedVideoRewardsOnTheMainLoopAfterFiveRealSeconds) {
    Make(1);
    Sdk::showVideo(Record());
    EXPECT_TRUE(states.empty()) << "nothing arrives inside the request";
    EXPECT_TRUE(bridge->videoShowing());
    EXPECT_DOUBLE_EQ(bridge->SecondsLeft(), 5.0);
    FrameAt(100);
    EXPECT_EQ(states, std::vector<AdState>{AdState::SHOW});

    FrameAt(104.9);
    // The video began at 100 and ends at 105, which leaves 0.1 at 104.9. The tolerance covers
    // binary rounding of that subtraction.
    EXPECT_NEAR(bridge->SecondsLeft(), 0.1, 1e-9);
    EXPECT_EQ(states.size(), 1u);

    // FrameAt is split up here to look between the tick and the drain: the video is already over
    // while its reward is still queued.
    now = 105;
    bridge->Tick();
    EXPECT_FALSE(bridge->videoShowing());
    EXPECT_EQ(states.size(), 1u) << "the reward waits for the main loop";
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(states, (std::vector<AdState>{AdState::SHOW, AdState::SUCC, AdState::CLOSE}));
    // A finished video sends nothing more, however late the next tick comes.
    FrameAt(200);
    EXPECT_EQ(states.size(), 3u);
}

TEST_F(StandInJSBridgeTest, ASkippedVideoClosesWithoutAReward) {
    Make(1);
    Sdk::showVideo(Record());
    FrameAt(102);
    bridge->Skip();
    EXPECT_FALSE(bridge->videoShowing());
    EXPECT_EQ(bridge->SecondsLeft(), 0.0);
    // Time 110 is past the 105 at which the video would have paid out, so a skipped video must
    // have dropped its timer.
    FrameAt(110);
    EXPECT_EQ(states, (std::vector<AdState>{AdState::SHOW, AdState::CLOSE}));
}

TEST_F(StandInJSBridgeTest, InterstitialStaysUntilDismissedAndBlocksASecondAdvert) {
    Make(2);
    // This form passes no callback, so the ERROR recorded below belongs to the refused video
    // alone.
    Sdk::showInter();  // the game's fire-and-forget form
    EXPECT_TRUE(bridge->interstitialShowing());
    Sdk::showVideo(Record());
    FrameAt(101);
    EXPECT_EQ(states, std::vector<AdState>{AdState::ERROR});
    EXPECT_FALSE(bridge->videoShowing());
    bridge->DismissInterstitial();
    EXPECT_FALSE(bridge->interstitialShowing());

    states.clear();
    // Accepted again now that the first interstitial is gone. SHOW arrives with the frame at 102,
    // and CLOSE follows hideInter.
    Sdk::showInter(Record());
    FrameAt(102);
    Sdk::hideInter();
    FrameAt(103);
    EXPECT_EQ(states, (std::vector<AdState>{AdState::SHOW, AdState::CLOSE}));
}

TEST_F(StandInJSBridgeTest, IgnoresCallsMeantForOtherClasses) {
    Make(1);
    // The method name is one the bridge answers, so only the class name can cause the empty
    // result.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge->CallStatic("com.other.Bridge", "getChannel")));
    EXPECT_EQ(std::get<int>(bridge->CallStatic(std::string(Sdk::CLASS_NAME), "getChannel")), 1);
}

}  // namespace

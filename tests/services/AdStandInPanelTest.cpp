/*
 * Drives the simulated advert cards from request to result: a call through Sdk reaches the bridge,
 * the panel shows a card, and a press or the running clock ends it. The fixture's world supplies
 * the time, the pointer input and the frames, so the cards move on as a test steps it. Results
 * pass through the main-loop queue, which is drained once per frame, and the video test compares
 * the recorded states in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/MainLoopQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AdStandInPanel.h"
#include "services/Kelmo/Sdk.h"
#include "services/StandInJSBridge.h"
#include "ui/UIBuilder.h"

namespace {
using Kelmo::AdState;
using Kelmo::Sdk;

// The stand-in's cards on a 1080 x 1920 screen, the player pressing through the canvas.
class AdStandInPanelTest : public ::testing::Test {
protected:
    AdStandInPanelTest() {
        world.screen().width = 1080;
        world.screen().height = 1920;
        game::StandInJSBridge::Settings settings;
        settings.channel = 1;
        bridge = std::make_unique<game::StandInJSBridge>(
            settings, queue, [this] { return world.time().unscaledTimeAsDouble(); });
        Sdk::Init(bridge.get());
        // Tick runs before Drain, so anything a tick puts on the queue is delivered in the same
        // frame.
        world.AddFrameHook(engine::FramePhase::Input, [this] {
            bridge->Tick();
            queue.Drain();
        });
        world.LoadScene([&](engine::World& w) {
            w.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
            game::UIBuilder ui(w);
            panel = game::AdStandInPanel::Build(ui, bridge.get());
        });
    }
    // Detaches Sdk while the bridge still exists, since the members are destroyed after this body
    // has run.
    ~AdStandInPanelTest() override { Sdk::Init(nullptr); }

    // A frame is stepped after the press and another after the release, so the world sees them as
    // two separate inputs.
    void Press(engine::Component* control) {
        const engine::UIRect r = control->gameObject().GetComponent<engine::RectTransform>()->CanvasRect();
        world.input().PointerDown(r.center());
        world.Step(1.0f / 60);
        world.input().PointerUp(r.center());
        world.Step(1.0f / 60);
    }

    engine::World world{3};
    engine::MainLoopQueue queue;
    std::unique_ptr<game::StandInJSBridge> bridge;
    game::AdStandInPanel* panel = nullptr;
    std::vector<AdState> heard;
};

TEST_F(AdStandInPanelTest, TheVideoCountsDownAndPaysOutOnlyWhenWatched) {
    Sdk::showVideo([this](AdState s) { heard.push_back(s); });
    world.Step(1.0f / 60);
    EXPECT_TRUE(panel->videoContainer->activeInHierarchy());
    EXPECT_EQ(panel->countdownText->visibleText(), "Reward in 5");
    world.Advance(2.5);
    // After about 2.52 s some 2.48 s of the five remain, shown as 3: the countdown rounds up.
    EXPECT_EQ(panel->countdownText->visibleText(), "Reward in 3");
    world.Advance(3);
    EXPECT_FALSE(panel->videoContainer->activeInHierarchy());
    EXPECT_EQ(heard, (std::vector<AdState>{AdState::SHOW, AdState::SUCC, AdState::CLOSE}));

    // Skipping after about one second gives SHOW and CLOSE without the SUCC that a fully watched
    // video reports.
    heard.clear();
    Sdk::showVideo([this](AdState s) { heard.push_back(s); });
    world.Advance(1);
    Press(panel->skipButton);
    world.Step(1.0f / 60);  // the result travels through the main-loop queue
    EXPECT_FALSE(panel->videoContainer->activeInHierarchy());
    EXPECT_EQ(heard, (std::vector<AdState>{AdState::SHOW, AdState::CLOSE}));
}

TEST_F(AdStandInPanelTest, TheInterstitialStaysUntilClosed) {
    Sdk::showInter();
    // Ten seconds outlasts the video's five-second countdown, which shows that the interstitial
    // does not close by itself.
    world.Advance(10);
    EXPECT_TRUE(panel->interstitialContainer->activeInHierarchy());
    Press(panel->closeButton);
    EXPECT_FALSE(panel->interstitialContainer->activeInHierarchy());
    EXPECT_FALSE(bridge->interstitialShowing());
}

}  // namespace

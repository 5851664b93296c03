/*
 * Drives the result panel through static channels and a fake Java bridge, and checks what it
 * shows, raises and asks of the ad services. The fixture builds a small world holding the panel; a
 * test raises a level result, advances the world's time past the panel's delay and presses its
 * back button. For a lost level that press asks for a video, whose callback the test then answers
 * by hand with an ad state. Callbacks carried by the camera and background channels are likewise
 * run by hand, so a restart moves on one stage at a time. Channels, raise observer and SDK bridge
 * are shared statics, which the fixture sets up before each test and partly undoes after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/ChannelProbe.h"
#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/BackgroundController.h"
#include "level/CameraController.h"
#include "level/StateGenerator.h"
#include "progression/PlayerStorage.h"
#include "services/Kelmo/FakeJavaBridge.h"
#include "services/Kelmo/Sdk.h"
#include "ui/ResultPanelController.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"

namespace {
using game::LevelResult;
using game::ResultPanelController;
using Kelmo::AdState;

// Every raise of every channel, as "<channel> <payload>", in order.
struct RaiseLog {
    std::vector<std::string> lines;
    // Static, with the log passed as an untyped pointer, because the observer is registered as a
    // function and a context. The payload is a view, so it is copied into the stored line.
    static void Record(const engine::ChannelBase& channel, std::string_view payload, void* self) {
        static_cast<RaiseLog*>(self)->lines.push_back(channel.name() + " " + std::string(payload));
    }
};

// A value as the raise log writes it.
std::string Inner(engine::Vector3 v) {
    // The payload wraps its arguments in an outer pair of brackets. Dropping the first and last
    // character turns "[[3, 60, -2]]" into "[3, 60, -2]", which can be set among other arguments
    // in an expected line.
    const std::string one = engine::channel_json::Payload(v);
    return one.substr(1, one.size() - 2);
}

class ResultPanelTest : public ::testing::Test {
protected:
    ResultPanelTest() : playerStorage(store, clock) {
        engine::ChannelBase::ClearAll();
        // With this answer a lost level offers a video; the test without services changes it to 0.
        bridge.answers["getChannel"] = 2;
        Kelmo::Sdk::Init(&bridge);
        world.LoadScene([this](engine::World& w) {
            w.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
            canvas = w.CreateObject("Canvas")->AddComponent<engine::Canvas>();
            w.CreateObject("UI")->AddComponent<game::UIController>();
            game::UIBuilder ui(w);
            panel = ResultPanelController::Build(ui, &canvas->transform(), {&playerStorage, &registry});
            view = w.CreateObject("View");
        });
        view->transform().SetEulerAngles({90, 0, 0});
        registry.SetCameraViewStatePoint(&view->transform());
        // This position, the view's rotation and the state UT below come back in the payloads
        // expected of a restart.
        registry.SetCurrencyStatePlayerMap({3, 60, -2});
        playerStorage.ConcretePlayer().SetPlayerCurrentMission(3);
        playerStorage.ConcretePlayer().SetCurrecyStateType(game::StateType::UT);
    }
    // The observer and the SDK hold addresses of this fixture's members. Both are reset here, in
    // the body, while those members still exist.
    ~ResultPanelTest() override {
        engine::ChannelBase::SetRaiseObserver(nullptr);
        Kelmo::Sdk::Init(nullptr);
    }

    // Recording begins only at this call, so raises from the scene's setup or an earlier press
    // stay out of the expected lists.
    void StartLogging() { engine::ChannelBase::SetRaiseObserver(&RaiseLog::Record, &raises); }
    bool Visible() const { return panel->panelContainer->gameObject().activeSelf(); }
    // Ends a lost level, lets the result come up and asks for the video.
    Kelmo::NativeCallback* LoseAndAskForVideo() {
        game::GameManager::LevelFinishAction.Raise(LevelResult::Lose);
        // Two seconds outlast the panel's delay, which ends between 1.4 and 1.6 seconds.
        world.Advance(2);
        panel->backButton->onClick.Invoke();
        EXPECT_EQ(bridge.calls.back().method, "showVideo");
        // The pointer is borrowed from the bridge's last proxy and is null if that proxy has
        // another type, hence the callers' null check.
        return dynamic_cast<Kelmo::NativeCallback*>(bridge.lastProxy().get());
    }

    engine::World world{7};
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    // Built from the store and the clock, so it must stay declared after both.
    game::PlayerStorage playerStorage;
    game::DependencyContainer registry;
    kelmo_test::FakeJavaBridge bridge;
    // This and the next two pointers are filled while the scene loads; the world owns the objects.
    engine::Canvas* canvas = nullptr;
    ResultPanelController* panel = nullptr;
    engine::GameObject* view = nullptr;
    RaiseLog raises;
};

TEST_F(ResultPanelTest, EachResultPreparesItsTextsButtonsAndPicture) {
    const struct {
        LevelResult result;
        const char *headline, *title, *level, *sprite;
        bool goButton, particles;
    } cases[] = {
        {LevelResult::Win, "占领领土！", "下一关", "3", "win", false, true},
        {LevelResult::Lose, "领土丢失！", "看广告重试", "3", "lose", true, false},
    };
    // Both results go to the same panel, so the loss must also undo the win: particles off again,
    // go button on.
    for (const auto& c : cases) {
        bridge.calls.clear();
        game::GameManager::LevelFinishAction.Raise(c.result);
        EXPECT_EQ(panel->resultText->text(), c.headline);
        EXPECT_EQ(panel->titleText->text(), c.title);
        EXPECT_EQ(panel->levelText->text(), c.level);
        EXPECT_EQ(panel->imageResult->sprite, c.sprite);
        EXPECT_EQ(panel->GoButton->gameObject().activeSelf(), c.goButton);
        EXPECT_EQ(panel->winParticles->activeSelf(), c.particles);
    }
}

TEST_F(ResultPanelTest, NoInterstitialBeforeTheDesignersLevel) {
    // The tuning's default threshold is level 3; the lifecycle has counted a win already.
    const struct {
        LevelResult result;
        // The number stored when the result is raised. A win at 3 means level 2 was just played,
        // below the threshold, so no advert; a win at 4 means level 3, and a loss at 3 is still
        // level 3, so both show one.
        int mission;
        bool advert;
    } cases[] = {{LevelResult::Win, 2, false},
                 {LevelResult::Lose, 2, false},
                 {LevelResult::Win, 3, false},
                 {LevelResult::Win, 4, true},
                 {LevelResult::Lose, 3, true}};
    for (const auto& c : cases) {
        // Otherwise the advert of the fourth case would still be found in the fifth.
        bridge.calls.clear();
        playerStorage.ConcretePlayer().SetPlayerCurrentMission(c.mission);
        game::GameManager::LevelFinishAction.Raise(c.result);
        const std::vector<std::string> methods = bridge.methods();
        const bool advert = std::find(methods.begin(), methods.end(), "showInter") != methods.end();
        EXPECT_EQ(advert, c.advert) << c.mission;
    }
}

TEST_F(ResultPanelTest, WithoutServicesTheRetryRestartsAtOnceAndSaysSo) {
    bridge.answers["getChannel"] = 0;
    game::GameManager::LevelFinishAction.Raise(LevelResult::Lose);
    world.Advance(2);
    EXPECT_EQ(panel->titleText->text(), "RETRY");
    testing_support::ChannelProbe create(game::StateGenerator::CreateStateAction);
    testing_support::ChannelProbe size(game::CameraController::SetOrthographicSizeAction);
    panel->backButton->onClick.Invoke();
    // A second press before the restart runs must not start another: one camera raise is expected
    // below.
    panel->backButton->onClick.Invoke();
    world.Advance(0.2);
    EXPECT_FALSE(Visible());
    for (const auto& call : bridge.calls) EXPECT_NE(call.method, "showVideo");
    ASSERT_EQ(size.size(), 1u);
    // Stands for the camera reaching its size; the state is created only after this callback.
    std::get<1>(size.last())();
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(std::get<0>(create.last()), game::StateType::UT);
}

TEST_F(ResultPanelTest, ShowsOnlyAfterTheWaitAndKeepsOneListenerOverLevelEnds) {
    game::GameManager::LevelFinishAction.Raise(LevelResult::Lose);
    game::GameManager::LevelFinishAction.Raise(LevelResult::Win);
    // The win must replace the loss's listener, not add to it, or one press would both retry and
    // leave.
    EXPECT_EQ(panel->backButton->onClick.listenerCount(), 1u);
    world.Advance(1.4);
    EXPECT_FALSE(Visible());
    world.Advance(0.2);
    EXPECT_TRUE(Visible());

    // The one listener is the win's: back to the menu over the campaign map.
    StartLogging();
    panel->backButton->onClick.Invoke();
    EXPECT_EQ(raises.lines, (std::vector<std::string>{
                                "SoundManager.PlaySomeSoundOnce [\"ButtonClick\"]",
                                "PlayerMapController.ShowPlayerMapAction [true]",
                                "HexGrid.HideStateMapAction []",
                                "UIController.ShowUIPanelAloneAction [\"Main\"]",
                                "UnitsController.KillAllUnitsAction []",
                            }));
    EXPECT_FALSE(Visible());
}

TEST_F(ResultPanelTest, AVideoClosedEarlyLeavesThePanelAsItIs) {
    for (AdState state : {AdState::CLOSE, AdState::SHOW, AdState::CLICK}) {
        Kelmo::NativeCallback* video = LoseAndAskForVideo();
        ASSERT_NE(video, nullptr);
        StartLogging();
        raises.lines.clear();
        video->onResult(static_cast<int>(state));
        // Far longer than the tenth of a second a restart waits, so a delayed one would show up
        // too.
        world.Advance(1);
        EXPECT_TRUE(raises.lines.empty()) << ToString(state);
        EXPECT_TRUE(Visible()) << ToString(state);
        EXPECT_EQ(panel->backButton->onClick.listenerCount(), 1u);
        engine::ChannelBase::SetRaiseObserver(nullptr);
    }
}

TEST_F(ResultPanelTest, AVideoTheServicesCannotDeliverStillRestarts) {
    Kelmo::NativeCallback* video = LoseAndAskForVideo();
    ASSERT_NE(video, nullptr);
    // An error counts like a watched video: the player is not held on the panel for an advert that
    // failed.
    video->onResult(static_cast<int>(AdState::ERROR));
    world.Advance(0.2);
    EXPECT_FALSE(Visible());
}

TEST_F(ResultPanelTest, ASucceededVideoRestartsTheSameStateAfterATenthOfASecond) {
    testing_support::ChannelProbe size(game::CameraController::SetOrthographicSizeAction);
    testing_support::ChannelProbe darken(game::BackgroundController::DarkenAction);
    Kelmo::NativeCallback* video = LoseAndAskForVideo();
    ASSERT_NE(video, nullptr);
    StartLogging();
    video->onResult(static_cast<int>(AdState::SUCC));
    // 0.08 seconds falls short of the restart's delay; the next step makes it 0.13, just past it.
    world.Advance(0.08);
    EXPECT_TRUE(raises.lines.empty());
    world.Advance(0.05);
    // The order is part of the check. A callback is logged as null even when present: the size
    // raise ends in null, yet its callback is called below. The angles are read back from the
    // view, so the text matches whatever the transform returns for {90, 0, 0}.
    EXPECT_EQ(raises.lines, (std::vector<std::string>{
                                "UIController.ShowUIPanelAloneAction [\"None\"]",
                                "HexGrid.HideStateMapAction []",
                                "SoundManager.PlaySomeSoundOnce [\"ButtonClick\"]",
                                "BackgroundController.DarkenAction [true, null]",
                                "UnitsController.KillAllUnitsAction []",
                                "CameraController.SetTweenCameraPositionAction [[3, 60, -2], " +
                                    Inner(view->transform().eulerAngles()) + ", null]",
                                "CameraController.SetOrthographicSizeAction [35, null]",
                            }));
    EXPECT_FALSE(Visible());

    // Once the camera is there: the background clears, the map shows and the state is built.
    raises.lines.clear();
    std::get<1>(size.last())();
    EXPECT_EQ(raises.lines, (std::vector<std::string>{
                                "BackgroundController.DarkenAction [false, null]",
                                "PlayerMapController.ShowPlayerMapAction [true]",
                                "StateGenerator.CreateStateAction [\"UT\"]",
                            }));
    raises.lines.clear();
    // The last darken raise is now the clearing one, with false; its callback starts the level.
    std::get<1>(darken.last())();
    EXPECT_EQ(raises.lines, std::vector<std::string>{"GameManager.LevelStartAction []"});
}

}  // namespace

/*
 * Plays the assembled game through taps and checks how a level is paused, restarted, left, lost
 * and won. LevelControls brings each test into a running first level and then collects the kinds
 * of analytics events, so the tests can compare what was reported and in which order. Whether the
 * game is held is judged by the world's clock and not by the menu's own state. The campaign tests
 * at the end build their own world, since one of them needs most states won before its level
 * starts.
 */
#include <gtest/gtest.h>

#include "bases/BaseController.h"
#include "core/ChannelProbe.h"
#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/StateGenerator.h"
#include "progression/Country.h"
#include "progression/PlayerStorage.h"
#include "progression/State.h"
#include "progression/StateStorage.h"
#include "scene/TestWorld.h"
#include "services/Analytics.h"
#include "ui/GamePanelController.h"
#include "ui/InfoBarController.h"
#include "ui/MainPanelController.h"
#include "ui/PauseMenuController.h"
#include "ui/ResultPanelController.h"

namespace {

// A null widget counts as not shown. A missing one therefore fails a check that it is visible but
// passes a check that it is hidden.
bool Shown(const engine::Component* c) {
    return c && c->gameObject().activeInHierarchy();
}
bool Shown(const engine::Transform* t) {
    return t && t->gameObject().activeInHierarchy();
}

// A phone-sized game in the middle of its first level, with the menu's finger.
class LevelControls : public ::testing::Test {
public:
    // The default lets the test framework construct the fixture without arguments; a derived
    // fixture passes another channel to run the same setup differently.
    explicit LevelControls(int sdkChannel = 1) : t(3, true, 360, 780, sdkChannel) {}
    void SetUp() override {
        // A fatal failure here skips the test body, so the tests can rely on being inside a level.
        ASSERT_TRUE(t.PlayFromMenu());
        // Installed after the level has been reached, so events from getting there are not in the
        // list. That is why the expected lists below begin with Leave and not with Start.
        game::Analytics::SetSink([this](const game::Analytics::LevelEvent& e) { reports.push_back(e.kind); });
    }
    // The sink captures this fixture and is held outside it, so it has to be cleared before the
    // fixture is destroyed; otherwise a later event would write into a dead vector.
    void TearDown() override { game::Analytics::SetSink({}); }
    game::PauseMenuController& menu() { return *t.scene().pauseMenu; }
    // Measures by running half a second and comparing the clock, so a call made while the game is
    // not paused also moves the level on by that much. Exact comparison works because a stopped
    // clock adds nothing.
    bool Paused() {
        const double before = t.world().time().timeAsDouble();
        t.advance(0.5);
        return t.world().time().timeAsDouble() == before;
    }
    scene_test::TestWorld t;
    std::vector<game::Analytics::LevelEvent::Kind> reports;
};
using Report = game::Analytics::LevelEvent::Kind;

TEST_F(LevelControls, ThePauseButtonHoldsTheLevelAndResumeLetsItGoOn) {
    ASSERT_TRUE(t.registry().InGame());
    ASSERT_TRUE(t.Tap(menu().buttonPause));
    EXPECT_TRUE(menu().IsOpen());
    EXPECT_TRUE(Paused());
    // This tap has to get through while the game's time stands still, so input cannot depend on
    // that clock.
    ASSERT_TRUE(t.Tap(menu().buttonResume));
    EXPECT_FALSE(menu().IsOpen());
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(t.registry().InGame());
}

TEST_F(LevelControls, RestartBuildsTheSameStateAgainAndPlays) {
    testing_support::ChannelProbe created(game::StateGenerator::CreateStateAction);
    testing_support::ChannelProbe started(game::GameManager::LevelStartAction);
    // Read before the restart, so it can be compared with the state that the restart asks for.
    const game::StateType state = t.game->playerStorage().ConcretePlayer().CurrecyStateType();
    ASSERT_TRUE(t.Tap(menu().buttonPause));
    ASSERT_TRUE(t.Tap(menu().buttonRestart));
    EXPECT_FALSE(menu().IsOpen());
    // Leaves time for the level to be built and started; the counts of one then also show that the
    // restart did not run twice.
    t.advance(6);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<0>(created.last()), state);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(t.registry().InGame());
    EXPECT_TRUE(Shown(t.scene().hud->panelContainer));
    // The restart was made from the pause menu, so it also has to release the clock that the menu
    // had stopped.
    EXPECT_FALSE(Paused());
    // The abandoned try is reported as ended before the new one starts.
    EXPECT_EQ(reports, (std::vector<Report>{Report::Leave, Report::Start}));
}

TEST_F(LevelControls, MapLeavesTheLevelForTheMainPanel) {
    ASSERT_TRUE(t.Tap(menu().buttonPause));
    ASSERT_TRUE(t.Tap(menu().buttonMap));
    t.advance(1);
    EXPECT_FALSE(t.registry().InGame());
    EXPECT_TRUE(Shown(t.scene().mainPanel->panelContainer));
    EXPECT_FALSE(Shown(t.scene().hud->panelContainer));
    // Leaving for the map reports the abandoned level and starts no other.
    EXPECT_EQ(reports, std::vector<Report>{Report::Leave});
    // The menu plays the next level as usual.
    ASSERT_TRUE(t.Tap(t.scene().mainPanel->eventTriggerPlay));
    t.advance(6);
    EXPECT_TRUE(t.registry().InGame());
}

TEST_F(LevelControls, SettingsOpenInFrontOfTheMenuAndCloseBackToIt) {
    ASSERT_TRUE(t.Tap(menu().buttonPause));
    ASSERT_TRUE(t.Tap(menu().buttonSettings));
    // The game clock is held by the pause menu during this wait, so the popup has to open, and
    // later close, without relying on it.
    t.advance(1);
    game::InfoBarController& bar = *t.scene().infoBar;
    EXPECT_TRUE(Shown(bar.settingsPanel));
    EXPECT_TRUE(Paused());
    ASSERT_TRUE(t.Tap(bar.closeSettingsButton));
    t.advance(1);
    EXPECT_FALSE(Shown(bar.settingsPanel));
    EXPECT_TRUE(menu().IsOpen());
}

TEST_F(LevelControls, ComingBackFromAnotherWindowShowsTheMenu) {
    // Stands for the player switching away and back. No frame runs before the check, so the menu
    // has to open within these calls.
    t.world().SetApplicationPause(true);
    t.world().SetApplicationPause(false);
    EXPECT_TRUE(menu().IsOpen());
    EXPECT_TRUE(Paused());
}

TEST_F(LevelControls, NoPauseOutsideALevel) {
    game::GameManager::LevelFinishAction.Raise(game::LevelResult::Lose);
    t.advance(2);
    // Tries both ways in, a direct call and the return of the application, after the level has
    // ended; neither may open the menu.
    menu().Open();
    t.world().SetApplicationPause(false);
    EXPECT_FALSE(menu().IsOpen());
}

// The same first level as LevelControls, but with the SDK channel set to 0 in place of 1.
class WithoutServices : public LevelControls {
public:
    WithoutServices() : LevelControls(0) {}
};

TEST_F(WithoutServices, ALostLevelRestartsThroughItsBigButton) {
    testing_support::ChannelProbe created(game::StateGenerator::CreateStateAction);
    // Raising the finish directly ends the level as lost without having to play the fight out.
    game::GameManager::LevelFinishAction.Raise(game::LevelResult::Lose);
    t.advance(2);
    game::ResultPanelController& result = *t.scene().resultPanel;
    ASSERT_TRUE(Shown(result.panelContainer));
    EXPECT_EQ(result.titleText->text(), game::ResultPanelController::kRetryTitle);
    // A single tap has to be enough: the checks below expect a new level running with nothing else
    // dismissed or pressed.
    ASSERT_TRUE(t.Tap(result.backButton));
    t.advance(6);
    EXPECT_EQ(created.size(), 1u);
    EXPECT_TRUE(t.registry().InGame());
    EXPECT_TRUE(Shown(t.scene().hud->panelContainer));
}

}  // namespace

namespace {

TEST(CampaignEnding, WinningTheLastStateSaysTheWestIsYoursAndWhatComesNext) {
    scene_test::TestWorld t(3, true, 360, 780);
    // Gives the opening screen time to pass, so that the main panel's play control can be tapped.
    t.advance(4);
    t.WinAllButTheNextState();
    ASSERT_TRUE(t.Tap(t.scene().mainPanel->eventTriggerPlay));
    t.advance(6);
    ASSERT_TRUE(t.registry().InGame());
    // Wins through the enemy base's own damage handling instead of raising the result, with an
    // amount meant to exceed its health.
    t.registry().EnemyBase()->GetDamage(100000);
    t.advance(2);
    const game::ResultPanelController& result = *t.scene().resultPanel;
    EXPECT_EQ(result.resultText->text(), game::ResultPanelController::kEndingText);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the result is 0 when the text begins with "15 STATES" and npos otherwise.
    EXPECT_EQ(result.summaryText->text().rfind("15 STATES", 0), 0u) << result.summaryText->text();
    // A rival has taken a state back: the button names it, and leads on as after any win.
    const std::string title = result.titleText->text();
    EXPECT_EQ(title.rfind("WIN BACK ", 0), 0u) << title;
    EXPECT_TRUE(Shown(result.nextText));
    // Reads the row's own switch, not its visibility, so a hidden parent could not make this pass.
    EXPECT_FALSE(result.levelRow->activeSelf());
    ASSERT_TRUE(t.Tap(result.backButton));
    t.advance(2);
    EXPECT_TRUE(Shown(t.scene().mainPanel->panelContainer));
}

// The counterpart to the campaign's end: the same blow to the base in a first level must leave the
// level row on and the summary off.
TEST(CampaignEnding, AnOrdinaryWinKeepsTheLevelRow) {
    scene_test::TestWorld t(3, true, 360, 780);
    ASSERT_TRUE(t.PlayFromMenu());
    t.registry().EnemyBase()->GetDamage(100000);
    t.advance(2);
    const game::ResultPanelController& result = *t.scene().resultPanel;
    EXPECT_NE(result.resultText->text(), game::ResultPanelController::kEndingText);
    EXPECT_TRUE(result.levelRow->activeSelf());
    EXPECT_FALSE(result.summaryText->gameObject().activeSelf());
}

}  // namespace

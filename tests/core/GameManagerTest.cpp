/*
 * Drives GameManager through its static level channels and checks the campaign, the player record,
 * the analytics, the raised channels and the saved text. Most tests add the manager, load the
 * records, change them in memory and then raise a channel or make the application go away. Loading
 * matters: before it, the manager must not save at all, and the last two tests leave it out for
 * that reason. Saves are judged by the raw strings in the store and by its write count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "core/ChannelProbe.h"
#include "core/GameManager.h"
#include "core/SpineFixture.h"
#include "effects/SoundManager.h"
#include "engine/json/JsonRecord.h"
#include "level/StateGenerator.h"
#include "ui/GamePanelController.h"

namespace {
using game::GameManager;
using game::GroupingType;
using game::LevelResult;
using game::StateType;
using testing_support::ChannelProbe;
using Event = game::Analytics::LevelEvent;

constexpr float kFrame = 1.0f / 60.0f;

class GameManagerTest : public testing_support::SpineFixture {
public:
    std::string StoredPlayer() const { return store.GetString(playerStorage.playerPrefsSaveString); }
    std::string StoredCampaign() const { return store.GetString(stateStorage.saveString); }
    // Serialises the records in memory and compares the text, so a field that was changed but not
    // saved shows up. Call it before changing the records again, since it compares with their
    // present state.
    void ExpectStoredAsHeld() {
        EXPECT_EQ(StoredPlayer(), engine::JsonRecord::ToJson(playerStorage.ConcretePlayer()));
        EXPECT_EQ(StoredCampaign(), engine::JsonRecord::ToJson(stateStorage.Country()));
    }
};

TEST_F(GameManagerTest, FirstFrameRaisesGameStartOnce) {
    // Attached before the manager is added, so a raise during the adding itself would be counted
    // and fail the first check.
    ChannelProbe gameStart(GameManager::GameStartAction);
    AddGameManager();
    EXPECT_EQ(gameStart.size(), 0u);
    world->Step(kFrame);
    EXPECT_EQ(gameStart.size(), 1u);
    world->Advance(1.0);
    EXPECT_EQ(gameStart.size(), 1u);
}

TEST_F(GameManagerTest, LoadedPlayerStartsTheMainMelodyWithAConditionThatHolds) {
    AddGameManager();
    ChannelProbe music(game::SoundManager::PlaySomeSoundContinuous);
    playerStorage.LoadPlayer();
    ASSERT_EQ(music.size(), 1u);
    auto [sound, condition] = music.last();
    EXPECT_EQ(sound, game::SoundType::MainMelody);
    // Asserted rather than expected, because the next line calls the condition.
    ASSERT_TRUE(condition);
    EXPECT_TRUE(condition());
}

TEST_F(GameManagerTest, StartLevelReportsTheMissionAndMarksTheLevelInPlay) {
    AddGameManager();
    LoadRecords();
    player().SetPlayerCurrentMission(4);
    // Moves the clock away from zero, so that a start time which was never set can't pass the
    // check below.
    world->Advance(2.0);

    GameManager::LevelStartAction.Raise();

    EXPECT_TRUE(registry.InGame());
    EXPECT_NEAR(gameManager->StartLevelTime(), world->time().time(), 1e-6);
    ASSERT_EQ(analytics.size(), 1u);
    // A start report has no outcome yet; it carries Win and 0 in its last two fields.
    EXPECT_EQ(analytics[0], (Event{Event::Kind::Start, 4, LevelResult::Win, 0}));
}

// One outcome and what it should leave behind: the owner of WA, the state being played, then the
// player's next state and mission number.
struct FinishCase {
    LevelResult result;
    GroupingType ownerAfter;
    StateType nextState;
    int missionAfter;
};

class GameManagerFinish : public GameManagerTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(GameManagerFinish, WinHandsOverTheStateAndLossChangesNothing) {
    const FinishCase& c = GetParam();
    AddGameManager();
    LoadRecords();
    ChannelProbe tutorial(game::GamePanelController::EnableTutrialAction);
    ChannelProbe pedestal(game::StateGenerator::ShowPedestalAction);
    GameManager::LevelStartAction.Raise();
    // The report below expects 12 seconds, so the fraction is dropped; rounding would give 13.
    world->Advance(12.75);

    GameManager::LevelFinishAction.Raise(c.result);

    EXPECT_EQ(country().GetState(StateType::WA)->Grouping(), c.ownerAfter);
    EXPECT_EQ(player().CurrecyStateType(), c.nextState);
    EXPECT_EQ(player().PlayerCurrentMission(), c.missionAfter);
    EXPECT_FALSE(registry.InGame());
    // The report carries the level just played, read before a win raises it.
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[1], (Event{Event::Kind::Finish, 1, c.result, 12}));
    // Win and loss alike give exactly one vibration of 30 ms.
    ASSERT_EQ(vibrator.calls().size(), 1u);
    EXPECT_EQ(vibrator.calls()[0].milliseconds, 30);
    ASSERT_EQ(tutorial.size(), 1u);
    EXPECT_EQ(tutorial.last(),
              std::make_tuple(false, engine::Vector3::zero(), engine::Vector3::zero(), game::MoveType::Drop));
    ASSERT_EQ(pedestal.size(), 1u);
    EXPECT_EQ(std::get<0>(pedestal.last()), false);
}

// A win turns WA over to Union, moves the player to OR and raises mission 1 to 2. A loss leaves
// all three as they were loaded.
INSTANTIATE_TEST_SUITE_P(
    GameManager, GameManagerFinish,
    ::testing::Values(FinishCase{LevelResult::Win, GroupingType::Union, StateType::OR, 2},
                      FinishCase{LevelResult::Lose, GroupingType::EnemyGroup_01, StateType::WA, 1}));

TEST_F(GameManagerTest, WinningTheLastEnemyStateHandsARandomOtherStateBack) {
    AddGameManager();
    LoadRecords();
    // Leaves TX as the only state not held by Union, so winning it would leave the player nothing
    // to attack.
    for (const game::State& s : country().States())
        if (s.StateType() != StateType::TX)
            country().GetState(s.StateType())->SetGrouping(GroupingType::Union);
    player().SetCurrecyStateType(StateType::TX);
    player().SetPlayerCurrentMission(15);

    GameManager::LevelFinishAction.Raise(LevelResult::Win);

    // The state handed back is picked at random, so the test checks only what holds for any pick:
    // it is not the one just won, and Union no longer owns it.
    StateType next = player().CurrecyStateType();
    EXPECT_NE(next, StateType::TX);
    EXPECT_NE(country().GetState(next)->Grouping(), GroupingType::Union);
    EXPECT_EQ(country().GetCountStateControlled(GroupingType::Union), 14);
    EXPECT_EQ(player().PlayerCurrentMission(), 16);
}

TEST_F(GameManagerTest, WinOnAStateTheCampaignDoesNotListStillCountsTheWin) {
    AddGameManager();
    LoadRecords();
    // No state can be handed over for this value, yet the win still counts: the player is sent to
    // WA and mission 1 becomes 2.
    player().SetCurrecyStateType(static_cast<StateType>(40));
    GameManager::LevelFinishAction.Raise(LevelResult::Win);
    EXPECT_EQ(player().CurrecyStateType(), StateType::WA);
    EXPECT_EQ(player().PlayerCurrentMission(), 2);
}

// Every way the application can go away writes both records as they stand.
using GoAway = void (*)(GameManagerTest&);
// The names are matched to the cases by position, so this array and the list in the instantiation
// below must keep the same order.
std::string GoAwayName(const ::testing::TestParamInfo<GoAway>& info) {
    const char* names[] = {"Pause", "Quit", "Disable", "Destroy"};
    return names[info.index];
}
class GameManagerGoesAway : public GameManagerTest, public ::testing::WithParamInterface<GoAway> {};

TEST_P(GameManagerGoesAway, SavesBothRecords) {
    AddGameManager();
    LoadRecords();
    // Both records are changed after the load, so the store can match them only if leaving the
    // application saves them.
    player().SetPlayerCurrentMission(9);
    country().GetState(StateType::ID)->SetGrouping(GroupingType::Union);
    const int writesBefore = store.writes();

    GetParam()(*this);

    ExpectStoredAsHeld();
    EXPECT_NE(StoredPlayer().find("\"playerCurrentMission\":9"), std::string::npos);
    // State ID is stored as 3 and Union as 0, which is the change made above.
    EXPECT_NE(StoredCampaign().find("{\"stateType\":3,\"grouping\":0}"), std::string::npos);
    EXPECT_EQ(store.writes(), writesBefore + 1) << "both records land in one write";
}

INSTANTIATE_TEST_SUITE_P(GameManager, GameManagerGoesAway,
                         ::testing::Values([](GameManagerTest& t) { t.world->SetApplicationPause(true); },
                                           [](GameManagerTest& t) { t.world->Quit(); },
                                           [](GameManagerTest& t) { t.gameManager->SetEnabled(false); },
                                           [](GameManagerTest& t) {
                                               // The extra step lets the frame finish, so the store
                                               // is checked after the object's removal has been
                                               // processed.
                                               t.world->Destroy(&t.gameManager->gameObject());
                                               t.world->Step(kFrame);
                                           }),
                         GoAwayName);

// A crash after a level's end must not take the result back: both records are in the store,
// in one write, by the time the lifecycle's handler returns (before the result panel shows).
TEST_F(GameManagerTest, EveryLevelEndSavesBothRecordsInOneWrite) {
    AddGameManager();
    LoadRecords();
    // The mission goes from 1 to 2, stays at 2 on the loss and ends at 3. The two wins take WA and
    // then OR, stored as 13 and 10.
    for (LevelResult result : {LevelResult::Win, LevelResult::Lose, LevelResult::Win}) {
        SCOPED_TRACE(static_cast<int>(result));
        // Taken anew in each round, so the count covers one level only.
        const int writesBefore = store.writes();
        GameManager::LevelStartAction.Raise();
        GameManager::LevelFinishAction.Raise(result);
        ExpectStoredAsHeld();
        // A loss changes neither record, and an unchanged store is not written again.
        EXPECT_EQ(store.writes(), writesBefore + (result == LevelResult::Win ? 1 : 0));
    }
    EXPECT_NE(StoredPlayer().find("\"playerCurrentMission\":3"), std::string::npos);
    EXPECT_NE(StoredCampaign().find("{\"stateType\":13,\"grouping\":0},{\"stateType\":10,\"grouping\":0}"),
              std::string::npos);
}

// The level number never passes what a load accepts, so a win can never make the next start
// take the record for damage.
TEST_F(GameManagerTest, TheLevelNumberStopsAtItsCap) {
    AddGameManager();
    LoadRecords();
    player().SetPlayerCurrentMission(game::Player::kMaxMission);
    GameManager::LevelFinishAction.Raise(LevelResult::Win);
    EXPECT_EQ(player().PlayerCurrentMission(), game::Player::kMaxMission);
}

TEST_F(GameManagerTest, ResumingSavesNothing) {
    AddGameManager();
    LoadRecords();
    world->SetApplicationPause(true);
    // The pause has just saved, so these copies are the text that resuming must leave alone.
    const std::string player0 = StoredPlayer();
    const std::string campaign0 = StoredCampaign();
    // Memory now differs from the store in both records, which would make a save on resume
    // visible.
    player().SetPlayerCurrentMission(3);
    country().GetState(StateType::WA)->SetGrouping(GroupingType::Union);

    world->SetApplicationPause(false);

    EXPECT_EQ(StoredPlayer(), player0);
    EXPECT_EQ(StoredCampaign(), campaign0);
}

// The promo is still filling its bar: the records in the store were never read, so the
// ones in memory are only defaults and must not replace them.
TEST_F(GameManagerTest, PauseOrQuitBeforeTheRecordsAreLoadedKeepsTheStoredOnes) {
    const std::string storedPlayer =
        R"({"playerCoins":500,"currencyState":3,"playerCurrentMission":3,"isMusicOn":true,"isSoundOn":true,)"
        R"("isVibrationcOn":false,"isRateUs":false,"dateLastRateTry":{"value":0},"timeLastSession":{"value":0}})";
    const std::string storedCampaign = R"({"states":[{"stateType":13,"grouping":0}]})";
    // Written straight to the store under the storages' own keys and never loaded, so memory and
    // store disagree: the stored mission is 3, while a fresh record has 1.
    store.SetString(playerStorage.playerPrefsSaveString, storedPlayer);
    store.SetString(stateStorage.saveString, storedCampaign);
    AddGameManager();
    world->Step(kFrame);

    world->SetApplicationPause(true);
    world->Quit();

    EXPECT_EQ(StoredPlayer(), storedPlayer);
    EXPECT_EQ(StoredCampaign(), storedCampaign);
    // Still only the two planted entries, so nothing was saved under another key either.
    EXPECT_EQ(store.size(), 2u);
}

TEST_F(GameManagerTest, PauseBeforeLoadOnAFreshDeviceWritesNothing) {
    AddGameManager();
    world->SetApplicationPause(true);
    // An empty store shows that not even default records were written.
    EXPECT_EQ(store.size(), 0u);
}

}  // namespace

/*
 * Plays the whole game on simulated time and checks what happens, in which order and on which
 * frame, by listening to the channels its parts talk through. SceneRun writes down raises with
 * their times, and its tests look them up by name, payload and earliest time or walk the list in
 * order. The remaining tests read the scene, the opened pages and the stored records directly.
 * Events land on whole frames, so times from different frames are compared with a tolerance and
 * times within one frame exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "bases/BaseController.h"
#include "board/PedestalController.h"
#include "core/DependencyContainer.h"
#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "level/CameraController.h"
#include "level/StateGenerator.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "services/PrivacyPolicyLink.h"
#include "services/StandInJSBridge.h"
#include "ui/MainPanelController.h"
#include "ui/PromoPanelController.h"
#include "ui/ResultPanelController.h"

namespace {
using engine::ChannelBase;

// `t` is the world's time in seconds. `payload` is the argument list as text, such as [true,
// null], and is compared as text, so spacing counts.
struct Raise {
    double t;
    std::string channel;
    std::string payload;
};

// The whole game from start-up, with every raise of every channel written down.
class SceneRun : public ::testing::Test {
public:
    // The world is built before the observer is set, so raises during its construction are not
    // recorded, and the callback can rely on t.now().
    SceneRun() : t(1, true) {
        ChannelBase::SetRaiseObserver(
            [](const ChannelBase& channel, std::string_view payload, void* context) {
                auto* self = static_cast<SceneRun*>(context);
                // The payload is copied because the view need not stay valid after the callback
                // returns.
                self->raises.push_back({self->t.now(), channel.name(), std::string(payload)});
            },
            this);
    }
    // The observer has to go before the members do: `raises` is destroyed before `t`, so a raise
    // during the world's teardown would otherwise write to a dead vector.
    ~SceneRun() override { ChannelBase::SetRaiseObserver(nullptr); }

    // The first raise of the channel (with the payload, if given) from `from` seconds on.
    const Raise* First(const std::string& channel, const std::string& payload = "", double from = 0) const {
        for (const Raise& r : raises)
            if (r.t >= from && r.channel == channel && (payload.empty() || r.payload == payload)) return &r;
        return nullptr;
    }
    // -1 stands for no such raise, so a check for "later than end" also proves that the raise
    // happened. Two missing raises would compare equal, so one side of an equality has to be known
    // to exist.
    double TimeOf(const std::string& channel, const std::string& payload = "", double from = 0) const {
        const Raise* r = First(channel, payload, from);
        return r ? r->t : -1;
    }

    scene_test::TestWorld t;
    std::vector<Raise> raises;
};

TEST_F(SceneRun, StartsWithThePromoThenTheMenuThenPlaysTheCurrentStateOnTheLevelTimeline) {
    ASSERT_TRUE(t.PlayFromMenu());
    const double start = TimeOf("GameManager.GameStartAction");
    EXPECT_NEAR(start, 1.0 / 60, 1e-6) << "on the first frame";
    EXPECT_EQ(TimeOf("UIController.ShowUIPanelAloneAction", "[\"Promo\"]"), start);
    // The bar fills, then runs on with the flag; then the records are read.
    const game::PromoPanelController& promo = *t.scene().promoPanel;
    const double loaded = TimeOf("GameManager.PlayerLoadedAction");
    EXPECT_NEAR(loaded - start, promo.fillingTime + promo.kFinishDuration, 1.5 / 60);
    // These come in the same frame as the loading, and the recorded time does not move within a
    // frame, so exact equality holds.
    EXPECT_EQ(TimeOf("UIController.ShowUIPanelAloneAction", "[\"Main\"]"), loaded);
    EXPECT_EQ(TimeOf("PlayerMapController.ShowPlayerMapAction", "[true]"), loaded);
    EXPECT_EQ(TimeOf("CameraController.SetOrthographicAction", "[true]"), loaded);

    // The darkening is the zero of the level timeline; the steps below are measured from it.
    const double play = TimeOf("BackgroundController.DarkenAction", "[true, null]");
    ASSERT_GT(play, loaded);
    EXPECT_EQ(TimeOf("UIController.ShowUIPanelAloneAction", "[\"None\"]"), play);
    EXPECT_EQ(TimeOf("CameraController.SetOrthographicSizeAction", "[35, null]"), play);
    // The state is built at 0.5 s, the level starts at 1.2 s, units load at 2.5 s and the first
    // StateCreatedAction comes at 2.8 s. The margins are 1.5 frames (0.025 s) here and 2.5 frames
    // (about 0.042 s) for the later steps.
    EXPECT_NEAR(TimeOf("StateGenerator.CreateStateAction", "[\"WA\"]") - play, 0.5, 1.5 / 60);
    EXPECT_EQ(TimeOf("PlayerMapController.ShowPlayerMapAction", "[false]"),
              TimeOf("StateGenerator.CreateStateAction"));
    EXPECT_NEAR(TimeOf("GameManager.LevelStartAction") - play, 1.2, 2.5 / 60);
    EXPECT_EQ(TimeOf("UIController.ShowUIPanelAloneAction", "[\"Game\"]"),
              TimeOf("GameManager.LevelStartAction"));
    EXPECT_NEAR(TimeOf("PedestalController.LoadUnitsAction") - play, 2.5, 2.5 / 60);
    int created = 0;
    for (const Raise& r : raises) created += r.channel == "StateGenerator.StateCreatedAction";
    EXPECT_EQ(created, 2);
    EXPECT_NEAR(TimeOf("StateGenerator.StateCreatedAction") - play, 2.8, 2.5 / 60);
    EXPECT_TRUE(t.registry().InGame());
    // The menu switched the camera to orthographic, so this shows that it was switched back for
    // the level.
    EXPECT_FALSE(t.scene().camera->orthographic());
}

TEST_F(SceneRun, OnALevelsEndTheLifecycleRunsFirstThenTheResultPanelThenTheGeneratorThenTheBases) {
    ASSERT_TRUE(t.PlayFromMenu());
    ASSERT_TRUE(t.registry().InGame());
    raises.clear();
    // Read before the hit, since the finish moves the current mission on.
    const int mission = t.game->playerStorage().ConcretePlayer().PlayerCurrentMission();
    // No frame is advanced between this hit and the checks, so the raises listed below happen
    // inside the call, in the order in which the listeners of LevelFinishAction run.
    t.registry().EnemyBase()->GetDamage(100000);
    // From the finish on; the breaking model's puff of dust may come before it.
    std::vector<std::string> order;
    for (const Raise& r : raises)
        if (!order.empty() || r.channel == "GameManager.LevelFinishAction")
            order.push_back(r.channel + " " + r.payload);
    const std::vector<std::string> expected = {
        "GameManager.LevelFinishAction [\"Win\"]",
        // GameManager.FinishLevel
        "SoundManager.PlaySomeSoundOnce [\"Win\"]",
        "GamePanelController.EnableTutrialAction [false, [0, 0, 0], [0, 0, 0], \"Drop\"]",
        "StateGenerator.ShowPedestalAction [false]",
        "Player.PlayerChangeCoinAction []",
        // the result panel, and the coins the fallen base spills
        "UIController.ShowUIPanelAloneAction [\"None\"]",
        "ParticleController.PlayParticleAction [[56.075, 3, 44.625], \"Coin\"]",
        // StateGenerator.FinishMap
        "CameraController.SetTargetAction [null]",
        "UnitsController.FreezeAllUnitsAction [\"Win\"]",
    };
    // Guards the iterator arithmetic of the next check, which compares the first nine raises and
    // leaves later ones open.
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + static_cast<long>(expected.size())),
              expected);
    EXPECT_EQ(t.game->playerStorage().ConcretePlayer().PlayerCurrentMission(), mission + 1);
    EXPECT_FALSE(t.registry().InGame());
    EXPECT_FALSE(t.scene().board->gameObject().activeSelf());
    EXPECT_EQ(t.registry().EnemyBase()->GroupingType(), game::GroupingType::Union) << "the bases come last";
}

TEST_F(SceneRun, AWinLeadsBackToTheMenuAndTheNextStateALossRebuildsTheSameState) {
    ASSERT_TRUE(t.PlayFromMenu());
    game::ResultPanelController* result = t.scene().resultPanel;
    auto resultShown = [result] { return result->panelContainer->gameObject().activeInHierarchy(); };
    t.registry().EnemyBase()->GetDamage(100000);
    const double end = t.now();
    // The panel comes with a delay: still hidden 1.4 s after the base falls, shown by 1.6 s.
    t.advance(1.4);
    EXPECT_FALSE(resultShown());
    t.advance(0.2);
    ASSERT_TRUE(resultShown());
    EXPECT_EQ(result->levelText->text(), "2") << "after a win, the level that comes next";
    EXPECT_FALSE(t.game->sdk().interstitialShowing()) << "a newcomer's first level ends without an advert";
    ASSERT_TRUE(t.Tap(result->backButton));
    EXPECT_GT(TimeOf("HexGrid.HideStateMapAction", "", end), end);
    EXPECT_GT(TimeOf("UnitsController.KillAllUnitsAction", "", end), end);
    // The win has already chosen the next state by now; the level just won was for WA.
    const game::StateType next = t.game->playerStorage().ConcretePlayer().CurrecyStateType();
    EXPECT_NE(next, game::StateType::WA);
    t.advance(1.5);
    ASSERT_TRUE(t.Tap(t.scene().mainPanel->eventTriggerPlay));
    // Two seconds after Play cover both the build at 0.5 s and the level start at 1.2 s.
    t.advance(2);
    // Searching from `end` leaves out the WA build of the first level.
    const Raise* build = First("StateGenerator.CreateStateAction", "", end);
    ASSERT_TRUE(build);
    EXPECT_EQ(build->payload, "[\"" + std::string(game::ToString(next)) + "\"]");
    ASSERT_TRUE(t.registry().InGame());

    // This also ends the life of `build`, which points into the list.
    raises.clear();
    t.advance(5);
    t.registry().UnionBase()->GetDamage(100000);
    const double lost = t.now();
    t.advance(1.6);
    EXPECT_EQ(result->levelText->text(), "2") << "after a loss, the level the retry fights again";
    // The advert's card has to be gone before the tap can reach the button behind it.
    t.game->sdk().DismissInterstitial();
    t.frame();  // the card goes on the next frame
    ASSERT_TRUE(t.Tap(result->backButton)) << "the retry plays the rewarded video";
    EXPECT_TRUE(t.game->sdk().videoShowing());
    // The two waits bracket the reward: no build 2 s after the tap, and a build by 6 s.
    t.advance(2);
    EXPECT_EQ(First("StateGenerator.CreateStateAction", "", lost), nullptr) << "no retry before the reward";
    t.advance(4);
    EXPECT_EQ(TimeOf("PlayerMapController.ShowPlayerMapAction", "[true]", lost),
              TimeOf("StateGenerator.CreateStateAction", "", lost))
        << "a retry shows the campaign map as it builds";
    EXPECT_EQ(First("StateGenerator.CreateStateAction", "", lost)->payload,
              "[\"" + std::string(game::ToString(next)) + "\"]");
    EXPECT_EQ(t.game->playerStorage().ConcretePlayer().CurrecyStateType(), next);
}

// The end of a level covers the map in the winner's colour: the player's after a win, the
// state owner's after a loss.
TEST(SceneFinish, TheWholeMapTakesTheWinnersColourAndControl) {
    for (bool win : {true, false}) {
        scene_test::TestWorld t(3, true);
        ASSERT_TRUE(t.PlayFromMenu());
        ASSERT_TRUE(t.registry().InGame());
        const game::StateType played = t.game->playerStorage().ConcretePlayer().CurrecyStateType();
        // Noted before the hit, because the end of the level can hand the state over. A loss is
        // then checked against this owner's colour.
        const game::GroupingType owner = t.game->stateStorage().Country().GetState(played)->Grouping();
        (win ? t.registry().EnemyBase() : t.registry().UnionBase())->GetDamage(100000);
        t.advance(0.5);
        const game::GroupingType colourOf = win ? game::GroupingType::Union : owner;
        const engine::Color colour = t.game->content().groupingStorage.GetGrouping(colourOf)->Color();
        int mapCells = 0;
        for (game::HexCell* cell : t.scene().hexGrid->cells()) {
            if (cell->IsEmpty()) continue;
            ++mapCells;
            EXPECT_EQ(cell->ControlType(), win ? game::ControlType::Union : game::ControlType::Enemys);
            // Environment cells must change control like the rest, but their colour is not
            // checked.
            if (!cell->IsEnviroment()) {
                EXPECT_EQ(cell->HexMeshRenderer()->materialAt(0).color(), colour);
            }
        }
        // Without this a map with no cells would pass, since the loop would have checked nothing.
        EXPECT_GT(mapCells, 100) << "win=" << win;
    }
}

TEST_F(SceneRun, TheBoardHangsFromTheCamera) {
    // The board moves with the camera because it is below it in the transform tree, and the
    // registry must hand out this same board, not another one.
    EXPECT_TRUE(t.scene().board->transform().IsChildOf(&t.scene().camera->transform()));
    EXPECT_EQ(t.registry().PedestalContainer(), t.scene().board);
}

TEST(SceneContent, AMissingContentDirectoryIsNamedAndNothingIsBuilt) {
    // A store and a clock are supplied, which leaves the directory as the cause of the failure.
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    game::Game::Options options;
    options.contentDirectory = "/nonexistent/content";
    options.store = &store;
    options.clock = &clock;
    std::string error;
    EXPECT_EQ(game::Game::Create(options, error), nullptr);
    EXPECT_EQ(error, "/nonexistent/content: not a content directory");
}

}  // namespace

namespace {
// The menu's Privacy button asks the phone's services for the page, which the stand-in then
// opens; with no services at all the page still opens, straight in the browser.
TEST(ScenePrivacy, TheMenusPrivacyButtonGoesThroughTheServicesAndOpensThePageOnce) {
    for (int channel : {0, 1, 2, 3}) {
        scene_test::TestWorld t(1, true, 1080, 1920, channel);
        t.advance(4);
        ASSERT_TRUE(t.scene().mainPanel && t.scene().mainPanel->privacyButton);
        ASSERT_TRUE(t.Tap(t.scene().mainPanel->privacyButton)) << channel;
        t.frame();
        const std::vector<std::string>& urls = t.game->openedUrls().urls();
        // Exactly one page: opening it both through the services and in the browser would give
        // two. It is an ASSERT because urls[0] needs an element.
        ASSERT_EQ(urls.size(), 1u) << "channel " << channel;
        EXPECT_EQ(urls[0], game::PrivacyPolicyLink::Address()) << "channel " << channel;
    }
}
}  // namespace

namespace {
// Every text the main panel shows, in scene order (its territory line and the share rows).
std::vector<std::string> MainPanelTexts(scene_test::TestWorld& t) {
    // Inactive texts are left out, so the list holds what a player would see and a hidden panel
    // gives an empty one.
    std::vector<std::string> texts;
    for (const engine::Text* text :
         t.scene().mainPanel->panelContainer->gameObject().GetComponentsInChildren<engine::Text>())
        if (text->gameObject().activeInHierarchy()) texts.push_back(text->visibleText());
    return texts;
}

// A relaunch reads the stored records and must show the campaign it saved, not a new one.
TEST(SceneRelaunch, TheMainPanelShowsTheSavedSharesAfterARelaunch) {
    std::vector<std::string> before;
    std::map<std::string, std::string> stored;
    {
        // Channels and the panel list are the scene's statics: one scene at a time.
        scene_test::TestWorld first(1, true);
        first.advance(4);
        game::Country& country = first.game->stateStorage().Country();
        int owned = 0;
        for (game::StateType s :
             {game::StateType::WA, game::StateType::OR, game::StateType::ID, game::StateType::NV})
            if (game::State* state = country.GetState(s)) {
                state->SetGrouping(game::GroupingType::Union);
                ++owned;
            }
        // A state the campaign lacks is skipped in the loop above, so the count makes sure that
        // four really changed hands; the 26% below depends on it.
        ASSERT_EQ(owned, 4);
        // The campaign and the player are separate records, so both have to be saved.
        first.game->stateStorage().Save();
        first.game->playerStorage().SavePlayer();
        // The panel as the run that saved it shows it.
        first.scene().mainPanel->UpdateProgressData(first.game->content().groupingStorage.GetGroupingList());
        before = MainPanelTexts(first);
        // Copied out because the store belongs to `first`, which is gone after this block.
        for (const char* key : {"_playerSave_SW", "_countrySave"}) stored[key] = first.store.GetString(key);
    }
    // Proves that `before` shows the changed campaign. Otherwise two panels that both showed a new
    // one would compare equal and the test would pass.
    ASSERT_NE(std::find(before.begin(), before.end(), "You control 26% of the territory!"), before.end());

    scene_test::TestWorld second(2, true);
    // The world already exists, but the records are read only after the promo's bar has run, so
    // filling the store before the first advance is early enough.
    for (const auto& [key, value] : stored) second.store.SetString(key, value);
    second.advance(5);
    ASSERT_TRUE(second.scene().mainPanel->panelContainer->gameObject().activeInHierarchy());
    EXPECT_EQ(MainPanelTexts(second), before);
}
}  // namespace

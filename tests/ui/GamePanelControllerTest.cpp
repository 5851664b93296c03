/*
 * Drives the level's HUD through its static channels, its sliders, the registry's counts and
 * simulated touches, then reads back the captions, bars, colours and scales a player would see.
 * The fixture builds the HUD on the shared menu world, with an orthographic camera and six units
 * that stay asleep. Handlers are expected to act as soon as a channel is raised or a value is set,
 * so many checks run without a frame in between. Animations move only when a test steps time, so
 * their expected values belong to the moment reached by the Frame and Advance calls before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MenuPanelsWorld.h"
#include "board/PedestalController.h"
#include "core/GameManager.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progression/State.h"
#include "ui/GamePanelController.h"
#include "units/UnitController.h"

namespace {
using engine::Vector2;
using engine::Vector3;
using game::GamePanelController;
using game::GroupingType;

class UiHud : public ui_test::MenuPanelsWorld {
public:
    void SetUp() override {
        Load([&](game::UIBuilder& ui, engine::Transform* canvasTransform) {
            engine::GameObject* eye = world->CreateObject("Main Camera");
            camera = eye->AddComponent<engine::Camera>();
            camera->SetOrthographic(true);
            // Units that are in the roster's pool but never woken: only their flags matter here.
            engine::GameObject* pool = world->CreateObject("Pool");
            // Switched off before the units are created under it, which is what keeps them from
            // waking.
            pool->SetActive(false);
            for (int i = 0; i < 6; ++i)
                roster.push_back(
                    world->CreateObject("Unit", &pool->transform())->AddComponent<game::UnitController>());
            GamePanelController::Assets assets{&registry, &playerStorage, &stateStorage, &groupings, camera};
            hud = GamePanelController::Build(ui, canvasTransform, assets);
        });
    }
    // The caption without its colour markup, so it can be compared with plain text; text() keeps
    // the markup.
    std::string Line() const { return hud->controlText->visibleText(); }
    static std::string LineOf(int percent) {
        return "You control " + std::to_string(percent) + "% of the territory!";
    }
    // A widget under a hidden parent counts as inactive too, so one widget such as controlText can
    // stand for the whole HUD.
    bool Active(const engine::Component* c) const { return c->gameObject().activeInHierarchy(); }

    GamePanelController* hud = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<game::UnitController*> roster;
};

TEST_F(UiHud, CreationRegistersTheHudAndHidesEveryHint) {
    EXPECT_EQ(registry.GamePanelController(), hud);
    // The list is static, so a panel left behind by an earlier test would show up here as a second
    // entry.
    ASSERT_EQ(game::UIController::InterfacePanels().size(), 1u);
    EXPECT_EQ(game::UIController::InterfacePanels()[0]->UIPanelType(), game::UIPanelType::Game);
    EXPECT_FALSE(Active(hud->containerTutorial));
    EXPECT_FALSE(Active(hud->arrowRect));
    EXPECT_FALSE(Active(hud->rectReaction));
    EXPECT_EQ(hud->tutorialText->text(), "HOLD & DRAG");
}

TEST_F(UiHud, ControlTextIsCappedAtAHundredAndTruncated) {
    // The player's range is wide here so values past 100 reach the text at all.
    hud->sliderProgressControlUnion->SetMaxValue(1000);
    // 99.9 has to read 99, so the value is cut and not rounded, while 100.5 and 250 both stop at
    // 100.
    const std::pair<float, int> cases[] = {{100.5f, 100}, {99.9f, 99}, {37, 37}, {0.4f, 0}, {250, 100}};
    for (const auto& [value, shown] : cases) {
        hud->sliderProgressControlUnion->SetValue(value);
        EXPECT_EQ(Line(), LineOf(shown)) << value;
    }
    // The last case, 250, is still showing; this is the raw text, with the markup that Line()
    // leaves out.
    EXPECT_EQ(hud->controlText->text(), "You control <color=yellow>100%</color> of the territory!");
}

TEST_F(UiHud, BarsMoveOnlyWithAMapAndWhileTheLevelIsPlayed) {
    hud->ReloadProgressBar();
    struct Case {
        const char* what;
        int maxCountHex;
        bool inGame;
        float own, enemy;
    };
    // In play, 10 of 40 cells give the player 25 and 20 of 40 give the enemy 50. The enemy's fill
    // therefore starts at 1 - 0.5 = 0.5, and the stretch from 0.25 to 0.5 stays unclaimed.
    const Case cases[] = {
        {"no map yet", 0, true, 0, 0},
        {"level over", 40, false, 0, 0},
        {"in play", 40, true, 25, 50},
    };
    for (const Case& c : cases) {
        hud->sliderProgressControlUnion->SetValue(0);
        hud->sliderProgressControlEnemy->SetValue(0);
        // The map size and the in-game flag are set before the counts, so both conditions hold
        // when the counts reach the HUD. The counts are the same in every case; only these two
        // differ.
        hud->maxCountHex = c.maxCountHex;
        registry.SetInGame(c.inGame);
        registry.SetCountUnionHex(10);
        registry.SetCountEnemyHex(20);
        EXPECT_FLOAT_EQ(hud->sliderProgressControlUnion->value(), c.own) << c.what;
        EXPECT_FLOAT_EQ(hud->sliderProgressControlEnemy->value(), c.enemy) << c.what;
        EXPECT_EQ(Line(), LineOf(static_cast<int>(c.own))) << c.what;
    }
    // The holder's share fills the bar from its right end, so the quarter in between reads
    // as nobody's; the thin bar's caption says whose it is.
    EXPECT_FLOAT_EQ(hud->enemyShareRect->anchorMin.x, 0.5f);
    EXPECT_EQ(hud->enemyShareText->text(), "ENEMY 50%");
}

TEST_F(UiHud, TheLevelLineNamesTheLevelAndTheState) {
    EXPECT_EQ(GamePanelController::FormatLevel(7, "Utah"), "LEVEL 7 \u00B7 UTAH");
    EXPECT_EQ(GamePanelController::FormatLevel(12, "New Mexico"), "LEVEL 12 \u00B7 NEW MEXICO");
}

TEST_F(UiHud, LevelStartShowsTheHudWithFreshCountsColoursAndASlidingBar) {
    // The played state gets a holder other than the first enemy, so a colour fixed to
    // EnemyGroup_01 would fail below.
    stateStorage.Country().GetState(player().CurrecyStateType())->SetGrouping(GroupingType::EnemyGroup_02);
    // The count, its text and the paint container are put out of place by hand; without that, the
    // reset could not be told from the initial state.
    hud->unionCount = 4;
    hud->unionCountText->SetText("4");
    hud->paintContainer->gameObject().SetActive(true);
    game::GameManager::LevelStartAction.Raise();

    EXPECT_TRUE(Active(hud->controlText));
    EXPECT_FALSE(Active(hud->paintContainer));
    EXPECT_EQ(hud->unionCount, 0);
    EXPECT_EQ(hud->unionCountText->text(), "0");
    EXPECT_EQ(hud->enemyCountText->text(), "0");
    // The groupings are listed in the order of their type, so index 2 is EnemyGroup_02, the holder
    // set above, and index 0 is the player's side.
    const engine::Color enemy = groupings.grouping[2].color, own = groupings.grouping[0].color;
    EXPECT_EQ(hud->enemyShareImage->color, enemy);
    EXPECT_NE(hud->progressBarBackground->color, enemy) << "the unclaimed cells are not the holder's";
    EXPECT_EQ(hud->teamImage02->color, enemy);
    EXPECT_EQ(hud->progressBarFillImage->color, own);
    EXPECT_EQ(hud->teamImage01->color, own);
    EXPECT_FLOAT_EQ(hud->sliderProgressControlUnion->maxValue(), 100);
    // The bar starts 200 units off its place and has slid home a quarter of a second later.
    EXPECT_FLOAT_EQ(hud->controlBarContainer->anchoredPosition.y, 200);
    Advance(0.25);
    EXPECT_NEAR(hud->controlBarContainer->anchoredPosition.y, 0, 1e-3);

    // The level start alone leaves the paint container hidden; it appears when the board is told
    // to load its units.
    game::PedestalController::LoadUnitsAction.Raise();
    EXPECT_TRUE(Active(hud->paintContainer));
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);
    EXPECT_FALSE(Active(hud->controlText));
}

TEST_F(UiHud, UnitCountsAreRecountedAndOnlyTheNamedSideShakes) {
    // Three busy units of the player's and one idle one give 3; the two enemies belong to
    // different factions but share one count, 2.
    const std::pair<GroupingType, bool> units[] = {
        {GroupingType::Union, true},         {GroupingType::Union, true},
        {GroupingType::Union, true},         {GroupingType::Union, false},
        {GroupingType::EnemyGroup_01, true}, {GroupingType::EnemyGroup_03, true}};
    for (size_t i = 0; i < roster.size(); ++i) {
        roster[i]->groupingType = units[i].first;
        roster[i]->isBusy = units[i].second;
    }
    // The registry is given a pointer to the roster, so the flag changed further down is seen at
    // the next recount without setting it again.
    registry.SetUnitControllers(&roster);

    // The change named in the request plays no part in the numbers.
    GamePanelController::AddUnitCountAction.Raise(GroupingType::Union, 5);
    EXPECT_EQ(hud->unionCountText->text(), "3");
    EXPECT_EQ(hud->enemyCountText->text(), "2");

    // Runs twelve frames and returns the largest departure from scale 1 on x or y. The other
    // side's text has to stay at exactly 1 in each of those frames.
    auto shakeOver = [&](engine::Text* shaken, engine::Text* still) {
        float swing = 0;
        for (int f = 0; f < 12; ++f) {
            Frame();
            const Vector3 s = shaken->transform().localScale();
            swing = std::max({swing, std::fabs(s.x - 1), std::fabs(s.y - 1)});
            EXPECT_EQ(still->transform().localScale(), Vector3::one());
        }
        return swing;
    };
    EXPECT_GT(shakeOver(hud->unionCountText, hud->enemyCountText), 0.05f);
    // The twelve frames outlast the shake, and the text ends at exactly its normal size.
    EXPECT_EQ(hud->unionCountText->transform().localScale(), Vector3::one());

    // With the EnemyGroup_01 unit idle, only the EnemyGroup_03 one still counts, so the enemy's
    // number drops from 2 to 1.
    roster[4]->isBusy = false;
    GamePanelController::AddUnitCountAction.Raise(GroupingType::EnemyGroup_01, -1);
    EXPECT_EQ(hud->unionCountText->text(), "3");
    EXPECT_EQ(hud->enemyCountText->text(), "1");
    EXPECT_GT(shakeOver(hud->enemyCountText, hud->unionCountText), 0.05f);
}

TEST_F(UiHud, DraggingThePlayFieldPansTheCameraPointButNotOverTheBoard) {
    std::vector<Vector2> moves;
    engine::SubscriptionKey key;
    key.owner = &moves;
    GamePanelController::OnMovePanelAction.Add(*world, key, [&](Vector2 v) { moves.push_back(v); });

    // A drag event with no finger down (a mouse) moves nothing.
    hud->OnDragPanel();
    // The channel is still raised once, with a zero vector; the handler does not stay silent.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], Vector2::zero());

    moves.clear();
    Press({270, 480});
    Move({370, 460});
    ASSERT_EQ(moves.size(), 1u);
    // The finger went from (270, 480) to (370, 460), so the move is 100 x 0.025 = 2.5 and -20 x
    // 0.025 = -0.5, each times the frame's length. The press itself raised nothing, or there would
    // be two moves.
    EXPECT_FLOAT_EQ(moves[0].x, 100 * 0.025f * kFrame);
    EXPECT_FLOAT_EQ(moves[0].y, -20 * 0.025f * kFrame);
    Release({370, 460});

    moves.clear();
    // The same 100 pixels to the right, but low on the screen where the board lies: the camera
    // point must not follow.
    Press({270, 100});
    Move({370, 100});
    Release({370, 100});
    EXPECT_TRUE(moves.empty());
}

TEST_F(UiHud, TutorialHandRunsFromTheFirstScreenPointToTheSecond) {
    const Vector3 from{-1, 2, 10}, to{2, -3, 10};
    GamePanelController::EnableTutrialAction.Raise(true, from, to, game::MoveType::Marge);
    EXPECT_EQ(hud->tutorialText->text(), "MOVE TO MERGE");
    EXPECT_TRUE(Active(hud->containerTutorial));
    EXPECT_FALSE(Active(hud->arrowRect));
    // Turns a world point into canvas units: in this world the canvas has two units to each screen
    // pixel.
    auto canvasPointOf = [&](Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return Vector2{s.x, s.y} * 2.0f;
    };
    auto near = [](Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) < 2 && std::fabs(a.y - b.y) < 2; };
    EXPECT_TRUE(near(hud->handTransform->CanvasPivot(), canvasPointOf(from)));
    // A run takes about two seconds: at 1.0 s the hand is well between the points, at 1.99 s it is
    // at the second, and 1/30 s later it has passed the end and started over.
    Advance(1.0);
    const float midway = hud->handTransform->CanvasPivot().x;
    EXPECT_GT(midway, canvasPointOf(from).x + 10);
    EXPECT_LT(midway, canvasPointOf(to).x - 10);
    Advance(0.99);
    EXPECT_TRUE(near(hud->handTransform->CanvasPivot(), canvasPointOf(to)));
    // Then it starts over from the first point, forever.
    Advance(1.0 / 30);
    // The second point lies to the right of the first, so an x smaller than the midway one shows
    // the hand has jumped back.
    EXPECT_LT(hud->handTransform->CanvasPivot().x, midway);

    // Hiding the hint with the Drop type also puts its first caption back.
    GamePanelController::EnableTutrialAction.Raise(false, Vector3::zero(), Vector3::zero(),
                                                   game::MoveType::Drop);
    EXPECT_EQ(hud->tutorialText->text(), "HOLD & DRAG");
    EXPECT_FALSE(Active(hud->containerTutorial));
}

TEST_F(UiHud, ReactionPopsSettlesAndShrinksAway) {
    GamePanelController::ShowReactionAction.Raise();
    engine::Transform& t = hud->rectReaction->transform();
    EXPECT_TRUE(Active(hud->rectReaction));
    // Which picture is chosen is left open; it only has to be one of the HUD's own list.
    EXPECT_NE(std::find(hud->reactions.begin(), hud->reactions.end(), hud->reactionImage->sprite),
              hud->reactions.end());
    EXPECT_FLOAT_EQ(t.localScale().x, 0);
    // The scale over time: 0 at the start, 1.3 at 0.4 s, 1 at 0.6 s, still 1 at 0.7 s, and 0 again
    // by 0.95 s.
    Advance(0.4);
    EXPECT_NEAR(t.localScale().x, 1.3f, 0.02f);
    Advance(0.2);
    EXPECT_NEAR(t.localScale().x, 1.0f, 0.02f);
    // It holds while the wobble ends, then shrinks away.
    Advance(0.1);
    EXPECT_NEAR(t.localScale().x, 1.0f, 0.02f);
    Advance(0.25);
    EXPECT_NEAR(t.localScale().x, 0.0f, 0.02f);
}

}  // namespace

namespace {
TEST_F(UiHud, ANewLevelStartsBothBarsEmpty) {
    // Values a finished level could leave behind, so that zeros after the reload prove a reset.
    hud->sliderProgressControlUnion->SetValue(40);
    hud->sliderProgressControlEnemy->SetValue(95);
    hud->ReloadProgressBar();
    EXPECT_EQ(hud->sliderProgressControlUnion->value(), 0);
    EXPECT_EQ(hud->sliderProgressControlEnemy->value(), 0) << "the last level's share is gone";
}
}  // namespace

namespace {
TEST_F(UiHud, TheEnemysShareBarWearsTheHoldersColour) {
    // A state of the yellow faction's, so the bar's red would be plainly wrong.
    for (const game::State& s : stateStorage.Country().States())
        if (s.Grouping() == GroupingType::EnemyGroup_02)
            playerStorage.ConcretePlayer().SetCurrecyStateType(s.StateType());
    // The reload takes the colour from the holder of the state being played, so that state has to
    // be chosen first.
    hud->ReloadProgressBar();
    const game::State* played =
        stateStorage.Country().GetState(playerStorage.ConcretePlayer().CurrecyStateType());
    ASSERT_TRUE(played);
    // Had no state belonged to EnemyGroup_02, the loop above would have changed nothing; this
    // stops the test before it compares another holder's colour. If several do, the last one
    // listed is played.
    ASSERT_EQ(played->Grouping(), GroupingType::EnemyGroup_02);
    const game::Grouping* owner = groupings.GetGrouping(played->Grouping());
    ASSERT_TRUE(owner && hud->sliderProgressControlEnemy->fillRect);
    // The colour is read from the image the slider really fills, not from a field of the HUD that
    // might point elsewhere.
    const auto* fill = hud->sliderProgressControlEnemy->fillRect->gameObject().GetComponent<engine::Image>();
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->color, owner->Color());
}
}  // namespace

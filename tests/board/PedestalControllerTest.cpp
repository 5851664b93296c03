/*
 * Plays the merge board inside a full level: the fixture brings a level of WA into play, tests put
 * figures on the board's points or wait for the generator to do it, and pointer events fed one per
 * frame drag them about. Outcomes are read from the board's points, the paint in the registry and
 * probes that record what is raised on the spawn and hint channels. Time is the state the tests
 * share with the generator: every helper that steps a frame also brings its next figure nearer, so
 * the waits are counted from the moment the fixture stops. A probe hears nothing raised before it
 * is made, so where it is declared decides what it can show.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

#include "bases/BaseController.h"
#include "board/PedestalBoardLayout.h"
#include "board/PedestalController.h"
#include "board/UnitPedestal.h"
#include "board/UnitPedestalTemplate.h"
#include "core/ChannelProbe.h"
#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "core/ScreenLayout.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/WorldLabel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "level/PaintGenerator.h"
#include "level/StateGenerator.h"
#include "scene/TestWorld.h"
#include "ui/GamePanelController.h"
#include "units/UnitsController.h"
#include "units/UnitsStorage.h"

namespace {
using engine::Vector2;
using engine::Vector3;
using game::PedestalController;
using game::UnitPedestal;
using game::UnitType;
using testing_support::ChannelProbe;

using SpawnProbe = ChannelProbe<int, engine::Transform*, UnitType, game::GroupingType>;
using HintProbe = ChannelProbe<bool, Vector3, Vector3, game::MoveType>;

// A level of WA under way with the merge board loaded and nothing on it yet.
class PedestalBoard : public ::testing::Test {
public:
    // The build has to run before the board can be used, and the level start is raised before that
    // time passes. The 2.4 s are the zero point for the waits in the tests: the generator's first
    // figure is still about 2.1 s away when a test body begins.
    PedestalBoard() {
        t.LoadRecords();
        t.frame();
        game::StateGenerator::CreateStateAction.Raise(game::StateType::WA);
        game::GameManager::LevelStartAction.Raise();
        t.advance(2.4);
    }

    PedestalController* board() { return t.scene().board; }
    // The index is not checked; the tests use 0 to 7, which relies on the board having at least
    // eight points.
    engine::Transform* Point(int i) { return board()->pointsUnit[static_cast<size_t>(i)]; }
    // Places a figure directly, without the generator and its wait. The frame that follows is play
    // time as well, so a long row of calls moves the generator's clock on.
    UnitPedestal* Put(UnitType type, int point) {
        UnitPedestal* figure = board()->CreatePedestalUnit(type, Point(point));
        t.frame();
        return figure;
    }
    int Price(UnitType type) { return t.game->content().unitsStorage.GetUnit(type)->UnitPrice(); }
    int Figures() {
        int n = 0;
        // The map keeps an entry for a free point too, with a null figure, so its size would count
        // points and not figures.
        for (const auto& [p, u] : board()->PointsAvailable())
            if (u) ++n;
        return n;
    }

    // Drops the depth, so a position behind the camera is not told apart from one in front of it.
    Vector2 ScreenOf(Vector3 world) {
        Vector3 s = t.scene().camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Aims at the middle of the collider, not at the transform's position by the figure's feet, so
    // that a ray through the point meets the figure's body.
    Vector2 ScreenOf(UnitPedestal* figure) { return ScreenOf(figure->Collider()->bounds().center()); }
    // A map cell the finger can reach: nothing but the cell lies under the screen point.
    std::optional<Vector2> ScreenOfReachableCell() {
        // Takes the first cell that passes, whoever holds it, so callers may not assume that it is
        // the player's. They assert the result, which is empty when no cell can be reached.
        for (game::HexCell* cell : t.scene().hexGrid->cells()) {
            if (cell->IsEmpty()) continue;
            Vector2 p = ScreenOf(cell->transform().position());
            // A cell outside the screen could still be hit by a ray, but no finger could press
            // there.
            if (p.x < 0 || p.y < 0 || p.x > t.world().screen().width || p.y > t.world().screen().height)
                continue;
            engine::RaycastHit hit;
            engine::Ray ray = t.scene().camera->ScreenPointToRay({p.x, p.y, 0});
            // The mask leaves out the board's own ignored layers. The nearest thing hit must carry
            // the cell tag; a base, a unit or the board in front of the cell rules it out.
            if (t.world().physics().Raycast(ray, 500, ~board()->layerIgnore, hit) &&
                hit.collider->gameObject().CompareTag(game::Tags::Cell))
                return p;
        }
        return std::nullopt;
    }
    // One pointer event per frame, as a finger gives them.
    void Press(Vector2 p) {
        // The event goes in before the frame is stepped, so its effect can be checked as soon as
        // the helper returns. Move and Release keep the same order.
        t.world().input().PointerDown(p);
        t.frame();
    }
    void Move(Vector2 p) {
        t.world().input().PointerMove(p);
        t.frame();
    }
    void Release(Vector2 p) {
        t.world().input().PointerUp(p);
        t.frame();
    }
    // The path needs at least one point. The last one is both moved to and released on: two points
    // give a press, a move and a release, three frames in all, so the board has seen the final
    // position before the finger lifts.
    void Drag(std::vector<Vector2> path) {
        Press(path.front());
        for (size_t i = 1; i < path.size(); ++i) Move(path[i]);
        Release(path.back());
    }
    // The screen point just beside a figure, over the board itself.
    Vector2 Beside(UnitPedestal* figure) { return ScreenOf(figure) + Vector2{90, 0}; }

    // Each test has its own world. Probes are locals of the test bodies, so they are gone before
    // this member is destroyed.
    scene_test::TestWorld t;
};

TEST_F(PedestalBoard, MakesThirtyHiddenFiguresFiveOfEachTypeWhenCreated) {
    ASSERT_EQ(t.registry().PedestalContainer(), board());
    // Indexed by the enum value, so the types in the pool must have values from 0 to 5; a higher
    // one would write past the end.
    std::vector<int> perType(6);
    for (UnitPedestal* u : board()->UnitsPool()) ++perType[static_cast<size_t>(u->UnitType())];
    EXPECT_GE(board()->UnitsPool().size(), 30u);
    for (int n : perType) EXPECT_GE(n, 5);
    EXPECT_EQ(board()->UnitColor(),
              t.game->content().groupingStorage.GetGrouping(game::GroupingType::Union)->ColorStickmans());
}

TEST_F(PedestalBoard, EveryPointIsInThumbReachAtTheBottomOfThePortraitScreen) {
    // The other tests address points up to 7, so fewer than eight would break them as well.
    ASSERT_GE(board()->pointsUnit.size(), 8u);
    const float w = static_cast<float>(t.world().screen().width),
                h = static_cast<float>(t.world().screen().height);
    for (engine::Transform* point : board()->pointsUnit) {
        // A figure's feet and its level label both stay inside the board's band.
        const Vector2 feet = ScreenOf(point->position());
        // The label's height is applied in the point's own space, so the point's scale and tilt
        // count in where the label is seen. Screen y grows upwards here: the feet are held off the
        // bottom edge and the label below the board's top.
        const Vector2 label =
            ScreenOf(point->TransformPoint({0, game::UnitPedestalTemplate::kLabelHeight, 0}));
        EXPECT_GT(feet.y, 0.02f * h);
        EXPECT_LT(label.y, game::ScreenLayout::kBoardTop * h);
        EXPECT_GT(feet.x, 0.10f * w);
        EXPECT_LT(feet.x, 0.90f * w);
    }
}

// On a phone the tray is seen from the camera that looks down on the map, so the figures
// standing in front of it are seen lower than their tiles: each stands in the middle of its
// tile as the player sees it, its feet in the tile's middle third both ways.
class PedestalOnPhone : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PedestalOnPhone, EachFigureStandsInTheMiddleOfItsTile) {
    // Needs a world of its own because the screen size is fixed when the world is made. The level
    // is built but not started, as nothing here is played.
    scene_test::TestWorld t(1, false, GetParam().first, GetParam().second);
    t.LoadRecords();
    t.frame();
    game::StateGenerator::CreateStateAction.Raise(game::StateType::WA);
    t.advance(2.4);
    const auto* layout = t.scene().board->gameObject().GetComponent<game::PedestalBoardLayout>();
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->slots.size(), layout->points.size());
    const engine::Camera& camera = *t.scene().camera;
    for (size_t i = 0; i < layout->points.size(); ++i) {
        const Vector3 feet = camera.WorldToScreenPoint(layout->points[i]->position());
        // Two opposite corners of the slot's unit square, projected like the feet, so that the
        // comparison is made in what the player sees and not in world space.
        const Vector3 low = camera.WorldToScreenPoint(layout->slots[i]->TransformPoint({0.5f, -0.5f, 0}));
        const Vector3 high = camera.WorldToScreenPoint(layout->slots[i]->TransformPoint({-0.5f, 0.5f, 0}));
        // Gives where v lies between a and b: 130 between 100 and 160 is 0.5. Numerator and
        // denominator change sign together, so it does not matter which corner has the larger
        // screen coordinate.
        auto share = [](float v, float a, float b) { return (v - a) / (b - a); };
        EXPECT_GT(share(feet.y, low.y, high.y), 1.0f / 3) << i;
        EXPECT_LT(share(feet.y, low.y, high.y), 2.0f / 3) << i;
        // The middle third again: 0.5 give or take 1/6 runs from 1/3 to 2/3.
        EXPECT_NEAR(share(feet.x, low.x, high.x), 0.5f, 1.0f / 6) << i;
    }
}

// Two shapes of screen: 1080 by 2340 is 360 by 780 three times over, which shows that the layout
// does not depend on resolution, while 540 by 960 is less tall for its width.
INSTANTIATE_TEST_SUITE_P(PedestalBoard, PedestalOnPhone,
                         ::testing::Values(std::pair{360, 780}, std::pair{540, 960}, std::pair{1080, 2340}));

TEST_F(PedestalBoard, TheGeneratorFillsThePointsInOrderOneEveryTwoAndAHalfSeconds) {
    ChannelProbe<float> reload(game::PaintGenerator::StartReloadUnitAction);
    // The board was loaded as the shape came to rest, 2 s into the build; it is 2.4 s now.
    t.advance(2.0);
    // At 4.4 s the board is 2.4 s old, just short of the first 2.5 s. The next step passes 4.5 s,
    // and the second figure is bracketed in the same way around 7.0 s.
    EXPECT_EQ(Figures(), 0);
    t.advance(0.2);
    EXPECT_EQ(Figures(), 1);
    EXPECT_TRUE(board()->FigureOn(Point(0)));
    t.advance(2.3);
    EXPECT_EQ(Figures(), 1);
    t.advance(0.2);
    EXPECT_EQ(Figures(), 2);
    EXPECT_TRUE(board()->FigureOn(Point(1)));
    EXPECT_EQ(board()->FigureOn(Point(1))->UnitType(), UnitType::Easy);
    EXPECT_GE(reload.size(), 2u);
    EXPECT_FLOAT_EQ(std::get<0>(reload.last()), 2.5f);
    // Eight more periods would bring ten figures in all, two more than there are points.
    t.advance(2.5 * 8);
    EXPECT_EQ(Figures(), 8) << "a full board waits";
}

TEST_F(PedestalBoard, EasyOnEasyLeavesOneHardOnTheTargetAndTheFreedPointIsRefilledLater) {
    // Reaches 7.1 s, just after the second figure at 7.0 s, so points 0 and 1 hold an Easy each
    // and the next figure is almost a full period away from the drag.
    t.advance(4.7);
    UnitPedestal* a = board()->FigureOn(Point(0));
    UnitPedestal* b = board()->FigureOn(Point(1));
    ASSERT_TRUE(a && b);
    const int paint = t.registry().PaintAvialable();
    Drag({ScreenOf(a), ScreenOf(b)});
    ASSERT_TRUE(board()->FigureOn(Point(1)));
    EXPECT_EQ(board()->FigureOn(Point(1))->UnitType(), UnitType::Hard);
    EXPECT_EQ(board()->FigureOn(Point(1))->unitLevelText->text, "LVL. 2");
    EXPECT_EQ(board()->FigureOn(Point(0)), nullptr);
    // Both figures that went into the merge are given up, not just the dragged one, so the pool
    // can hand them out again.
    EXPECT_FALSE(a->IsBusy());
    EXPECT_FALSE(b->IsBusy());
    EXPECT_EQ(t.registry().PaintAvialable(), paint) << "a merge costs nothing";
    // The counter runs down by one for each merge, from three at the start of the level.
    EXPECT_EQ(board()->MargeCountTutorial(), 2);
    // The generator is filling point 2 now; point 0 comes next.
    t.advance(2.6);
    // The third figure was due at 9.5 s and the clock is a little past 9.7 s. The point freed by
    // the merge is not taken out of turn; it has to wait for the period that ends at 12.0 s.
    EXPECT_TRUE(board()->FigureOn(Point(2)));
    EXPECT_EQ(board()->FigureOn(Point(0)), nullptr);
    t.advance(2.5);
    EXPECT_TRUE(board()->FigureOn(Point(0)));
}

TEST_F(PedestalBoard, TankOnTankGivesTheLevelsHeroWhichIsVinomOnTheFirstMissions) {
    EXPECT_EQ(board()->CurrencyHero(), UnitType::Vinom);
    EXPECT_EQ(t.registry().UnionCurrencyHero(), UnitType::Vinom);
    UnitPedestal* a = Put(UnitType::Tank, 5);
    UnitPedestal* b = Put(UnitType::Tank, 6);
    // Made after both figures are placed, since a new figure with an equal on the board can raise
    // a merge hint of its own.
    HintProbe hints(game::GamePanelController::EnableTutrialAction);
    Drag({ScreenOf(a), ScreenOf(b)});
    UnitPedestal* hero = board()->FigureOn(Point(6));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->UnitType(), UnitType::Vinom);
    EXPECT_EQ(hero->unitLevelText->text, "LVL. <color=red>MAX.</color>");
    // The grab hides the hint, then the hero asks to be dropped on the player's base.
    ASSERT_GE(hints.size(), 2u);
    EXPECT_FALSE(std::get<0>(hints.raises().front()));
    EXPECT_TRUE(std::get<0>(hints.last()));
    EXPECT_EQ(std::get<3>(hints.last()), game::MoveType::Drop);
    EXPECT_EQ(std::get<2>(hints.last()), t.registry().UnionBase()->transform().position());
}

TEST_F(PedestalBoard, FromTheFourthMissionTheHeroIsDrawnFromAllThree) {
    t.game->playerStorage().ConcretePlayer().SetPlayerCurrentMission(4);
    std::vector<int> seen(7);
    // Sixty draws make a chance failure negligible: if the three are equally likely, one of them
    // stays unseen in about 3 * (2/3)^60 of the runs, less than one in a billion.
    for (int i = 0; i < 60; ++i) ++seen[static_cast<size_t>(board()->GetRandomHero())];
    EXPECT_GT(seen[static_cast<size_t>(UnitType::Nulk)], 0);
    EXPECT_GT(seen[static_cast<size_t>(UnitType::NulkBuster)], 0);
    EXPECT_GT(seen[static_cast<size_t>(UnitType::Vinom)], 0);
    // The three counts must add up to all the draws, which rules out any other type.
    EXPECT_EQ(seen[static_cast<size_t>(UnitType::Nulk)] + seen[static_cast<size_t>(UnitType::NulkBuster)] +
                  seen[static_cast<size_t>(UnitType::Vinom)],
              60);
}

TEST_F(PedestalBoard, AHeroOnTheSameHeroGoesBackAndNothingIsSpent) {
    UnitPedestal* a = Put(UnitType::Vinom, 5);
    UnitPedestal* b = Put(UnitType::Vinom, 6);
    SpawnProbe spawns(game::UnitsController::SpawnUnitAction);
    const int paint = t.registry().PaintAvialable();
    Drag({ScreenOf(a), ScreenOf(b)});
    EXPECT_EQ(board()->FigureOn(Point(5)), a);
    EXPECT_EQ(board()->FigureOn(Point(6)), b);
    // The figure hangs under its point, so a zero local position means that it is back exactly
    // where it was picked up.
    EXPECT_EQ(a->transform().localPosition(), Vector3::zero());
    // With the collider left off, no ray could meet the figure and it could not be picked up
    // again.
    EXPECT_TRUE(a->Collider()->enabled());
    EXPECT_EQ(t.registry().PaintAvialable(), paint);
    EXPECT_EQ(spawns.size(), 0u);
    EXPECT_EQ(board()->SelectedUnit(), nullptr);
}

TEST_F(PedestalBoard, ADropOnAnotherTypeDoesNothingEvenAfterACellWasSelected) {
    std::optional<Vector2> cell = ScreenOfReachableCell();
    ASSERT_TRUE(cell);
    UnitPedestal* a = Put(UnitType::Easy, 5);
    UnitPedestal* b = Put(UnitType::Hard, 6);
    SpawnProbe spawns(game::UnitsController::SpawnUnitAction);
    const int paint = t.registry().PaintAvialable();
    // The path crosses a cell before it ends on the other figure. If the board still held that
    // cell at the release, it would deploy the figure and the spawn probe would show it.
    Drag({ScreenOf(a), Beside(a), *cell, ScreenOf(b)});
    EXPECT_EQ(board()->FigureOn(Point(5)), a);
    EXPECT_EQ(board()->FigureOn(Point(6)), b);
    EXPECT_EQ(a->UnitType(), UnitType::Easy);
    EXPECT_EQ(spawns.size(), 0u);
    EXPECT_EQ(t.registry().PaintAvialable(), paint);
}

struct DeployCase {
    UnitType type;
    int count;
    // Found by the test library through the argument's type, so a failing case is reported by its
    // unit type and not as raw bytes.
    friend void PrintTo(const DeployCase& c, std::ostream* os) { *os << game::ToString(c.type); }
};

class PedestalDeploy : public PedestalBoard, public ::testing::WithParamInterface<DeployCase> {};

TEST_P(PedestalDeploy, ADropOnTheMapSpawnsItsCountAtThePlayersNearestCellAndSpendsItsPrice) {
    std::optional<Vector2> cell = ScreenOfReachableCell();
    ASSERT_TRUE(cell);
    UnitPedestal* figure = Put(GetParam().type, 7);
    // Too little for the figure, so the case also shows that a drop by hand is not refused for
    // lack of paint.
    t.registry().SetPaintAvialable(1);
    SpawnProbe spawns(game::UnitsController::SpawnUnitAction);
    Drag({ScreenOf(figure), Beside(figure), *cell});
    ASSERT_EQ(spawns.size(), 1u);
    const auto& [count, at, type, side] = spawns.last();
    EXPECT_EQ(count, GetParam().count);
    EXPECT_EQ(type, GetParam().type);
    EXPECT_EQ(side, game::GroupingType::Union);
    ASSERT_TRUE(at);
    // The cell is looked up from the place the spawn was given, not from the finger. The finger
    // may be over anyone's ground, but the troops must appear on ground the player holds.
    game::HexCell* target = t.scene().hexGrid->GetCell(at->position());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->ControlType(), game::ControlType::Union);
    EXPECT_EQ(t.registry().PaintAvialable(), 1 - Price(GetParam().type)) << "below zero if need be";
    EXPECT_EQ(board()->FigureOn(Point(7)), nullptr);
    EXPECT_FALSE(figure->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(PedestalBoard, PedestalDeploy,
                         ::testing::Values(DeployCase{UnitType::Easy, 3}, DeployCase{UnitType::Hard, 3},
                                           DeployCase{UnitType::Tank, 1}, DeployCase{UnitType::Vinom, 1},
                                           DeployCase{UnitType::Nulk, 1}));

TEST_F(PedestalBoard, WhileAFigureIsOverTheMapAMarkerStandsWhereItsTroopsWillAppear) {
    std::optional<Vector2> cell = ScreenOfReachableCell();
    ASSERT_TRUE(cell);
    UnitPedestal* figure = Put(UnitType::Easy, 0);
    engine::GameObject& marker = board()->deployMarker->gameObject();
    SpawnProbe spawns(game::UnitsController::SpawnUnitAction);
    // Pressed and moved step by step instead of with Drag, because the marker has to be examined
    // between the events.
    Press(ScreenOf(figure));
    Move(Beside(figure));
    EXPECT_FALSE(marker.activeSelf()) << "over the board, no troops to place";
    EXPECT_FALSE(figure->unitLevelText->gameObject().activeSelf()) << "no label carried over another";
    Move(*cell);
    ASSERT_TRUE(marker.activeSelf());
    // Copied before the release, which hides the marker, and then compared with the position the
    // spawn is given: what the player was shown is what he gets.
    const Vector3 shown = marker.transform().position();
    Release(*cell);
    ASSERT_EQ(spawns.size(), 1u);
    ASSERT_NE(std::get<1>(spawns.last()), nullptr);
    EXPECT_EQ(std::get<1>(spawns.last())->position(), shown);
    EXPECT_FALSE(marker.activeSelf());
    // The deployed figure is free again and may be the one handed out here, so a label left hidden
    // by the drag would show up.
    UnitPedestal* next = Put(UnitType::Easy, 0);
    EXPECT_TRUE(next->unitLevelText->gameObject().activeSelf()) << "a figure on the board shows its level";
}

TEST_F(PedestalBoard, TwoDropsPricedLikeTheStartingPaintLeaveItBelowZero) {
    std::optional<Vector2> cell = ScreenOfReachableCell();
    ASSERT_TRUE(cell);
    const int start = t.registry().PaintAvialable();
    // The paint at the start pays for exactly one Easy, so the second drop goes through with
    // nothing left and ends at minus one price.
    EXPECT_EQ(start, Price(UnitType::Easy));
    for (int point : {6, 7}) {
        UnitPedestal* figure = Put(UnitType::Easy, point);
        Drag({ScreenOf(figure), Beside(figure), *cell});
    }
    EXPECT_EQ(t.registry().PaintAvialable(), start - 2 * Price(UnitType::Easy));
}

// The grab's own ray meets the figure in hand; it is never taken as its own candidate, so
// a drag straight onto the map deploys it instead of merging it with itself for free.
TEST_F(PedestalBoard, ADragStraightFromAFigureOntoACellDeploysItAndNeverMergesItWithItself) {
    std::optional<Vector2> cell = ScreenOfReachableCell();
    ASSERT_TRUE(cell);
    UnitPedestal* figure = Put(UnitType::Easy, 7);
    // Nothing behind the figure: the ray goes from it straight to the map.
    for (engine::BoxCollider* c : board()->gameObject().GetComponentsInChildren<engine::BoxCollider>())
        c->SetEnabled(false);
    SpawnProbe spawns(game::UnitsController::SpawnUnitAction);
    const int paint = t.registry().PaintAvialable();
    Press(ScreenOf(figure));
    EXPECT_EQ(board()->UnitForMarge(), nullptr) << "the figure in hand is no candidate";
    Move(*cell);
    EXPECT_NE(board()->SelectedCell(), nullptr);
    EXPECT_EQ(board()->UnitForMarge(), nullptr);
    Release(*cell);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(std::get<2>(spawns.last()), UnitType::Easy);
    EXPECT_EQ(t.registry().PaintAvialable(), paint - Price(UnitType::Easy));
    EXPECT_EQ(board()->FigureOn(Point(7)), nullptr);
    EXPECT_FALSE(figure->IsBusy());
    // Handed itself as the candidate all the same, the board merges nothing.
    UnitPedestal* second = Put(UnitType::Easy, 6);
    // Calls the merge directly, past the finger's choice of candidate, so the merge has to turn
    // down equal arguments by itself.
    board()->MargeUnits(second, second);
    ASSERT_EQ(board()->FigureOn(Point(6)), second);
    EXPECT_EQ(second->UnitType(), UnitType::Easy);
}

TEST_F(PedestalBoard, PressingOnEmptyBoardSpaceChangesNothingButStopsAPendingSpawnAtTheRelease) {
    t.registry().SetPaintAvialable(25);  // in play: asks for an automatic spawn
    ASSERT_TRUE(board()->PendingSpawn().valid());
    // A value above 20 is cut to 20 and asks for the spawn; 21 does the same in the tests below.
    EXPECT_EQ(t.registry().PaintAvialable(), 20);
    SpawnProbe spawns(game::UnitsController::SpawnUnitAction);
    const Vector2 empty = ScreenOf(Point(6)->position());
    Press(empty);
    EXPECT_TRUE(board()->PendingSpawn().valid()) << "a press alone leaves it";
    Release(empty);
    EXPECT_FALSE(board()->PendingSpawn().valid());
    // Longer than the 3 s a spawn waits, so one that was still alive would have come by now. The
    // clock passes 4.5 s but not 7.0 s, hence the generator's single figure.
    t.advance(4);
    EXPECT_EQ(spawns.size(), 0u);
    EXPECT_EQ(t.registry().PaintAvialable(), 20);
    EXPECT_EQ(Figures(), 1) << "only the generator's";
}

TEST_F(PedestalBoard, AnAutomaticSpawnComesThreeSecondsLaterAtThePlayersBaseWhenLeftAlone) {
    SpawnProbe spawns(game::UnitsController::SpawnUnitAction);
    t.registry().SetPaintAvialable(21);
    t.advance(1);
    // If this restarted the wait, the spawn would come 4 s after the first request. The checks at
    // 2.9 s and 3.1 s pin it to 3 s.
    PedestalController::AutoSpawnAction.Raise();  // pending: ignored
    t.advance(1.9);
    EXPECT_EQ(spawns.size(), 0u);
    t.advance(0.2);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(std::get<0>(spawns.last()), 1);
    // Compares addresses: the spawn is given the base's own transform, not that of a cell near it.
    EXPECT_EQ(std::get<1>(spawns.last()), &t.registry().UnionBase()->transform());
    EXPECT_EQ(std::get<2>(spawns.last()), UnitType::Easy);
    EXPECT_EQ(t.registry().PaintAvialable(), 20 - Price(UnitType::Easy));
    EXPECT_FALSE(board()->PendingSpawn().valid());
}

TEST_F(PedestalBoard, APendingSpawnThatFindsTooLittlePaintSpawnsAndTakesNothing) {
    SpawnProbe spawns(game::UnitsController::SpawnUnitAction);
    t.registry().SetPaintAvialable(21);
    // One short of the price, set after the request was accepted at 20. The paint is therefore
    // judged when the wait ends and not when the spawn is asked for.
    t.registry().SetPaintAvialable(Price(UnitType::Easy) - 1);
    t.advance(3.5);
    EXPECT_EQ(spawns.size(), 0u);
    EXPECT_EQ(t.registry().PaintAvialable(), Price(UnitType::Easy) - 1);
    EXPECT_FALSE(board()->PendingSpawn().valid());
}

TEST_F(PedestalBoard, ASpawnCutShortByANewLevelKeepsItsHandleAndBlocksRequestsUntilTheBoardIsTouched) {
    SpawnProbe spawns(game::UnitsController::SpawnUnitAction);
    t.registry().SetPaintAvialable(21);
    // Loading the board stops its routines but does not clear the stored handle. valid() tells
    // that a handle is held, not that its routine still runs, which is why both are checked.
    PedestalController::LoadUnitsAction.Raise();
    EXPECT_TRUE(board()->PendingSpawn().valid());
    EXPECT_FALSE(board()->IsRoutineRunning(board()->PendingSpawn()));
    // The stale handle makes the board take this request for a second one while the first is
    // pending, so no new wait begins.
    t.registry().SetPaintAvialable(21);
    t.advance(4);
    EXPECT_EQ(spawns.size(), 0u) << "the request was ignored";
    const Vector2 empty = ScreenOf(Point(7)->position());
    // A press and release on an empty point clears the handle, and the next request is accepted as
    // usual.
    Press(empty);
    Release(empty);
    EXPECT_FALSE(board()->PendingSpawn().valid());
    t.registry().SetPaintAvialable(21);
    t.advance(3.5);
    EXPECT_EQ(spawns.size(), 1u);
}

TEST_F(PedestalBoard, TheBoardIgnoresTheFingerOutsidePlayAndWhileThePlayersBaseIsGone) {
    UnitPedestal* a = Put(UnitType::Easy, 5);
    UnitPedestal* b = Put(UnitType::Easy, 6);
    t.registry().SetInGame(false);
    Drag({ScreenOf(a), ScreenOf(b)});
    EXPECT_EQ(board()->FigureOn(Point(5)), a);
    // Play is switched back on before the base is taken away, so each of the two conditions is
    // shown to stop the finger alone.
    t.registry().SetInGame(true);
    t.registry().SetBaseControlledUnion(false);
    Drag({ScreenOf(a), ScreenOf(b)});
    EXPECT_EQ(board()->FigureOn(Point(5)), a);
    EXPECT_EQ(board()->FigureOn(Point(6)), b);
}

TEST_F(PedestalBoard, TheMergeTutorialPointsFromANewFigureToTheNearestEqualOneThreeTimes) {
    HintProbe hints(game::GamePanelController::EnableTutrialAction);
    // Only the first generated figure is there at 4.6 s; the second comes at 7.0 s and is the one
    // the hint starts from.
    t.advance(2.2);
    EXPECT_EQ(hints.size(), 0u) << "a lone figure has nobody to merge with";
    t.advance(2.5);
    ASSERT_EQ(hints.size(), 1u);
    const auto& [show, from, to, move] = hints.last();
    EXPECT_TRUE(show);
    EXPECT_EQ(move, game::MoveType::Marge);
    EXPECT_EQ(from, board()->FigureOn(Point(1))->transform().position() + (Vector3{0, 2, 0}));
    EXPECT_EQ(to, board()->FigureOn(Point(0))->transform().position() + (Vector3{0, 2, 0}));
    // Three separate pairs, all clear of the Easy figures on points 0 and 1. The merges take few
    // frames, so the generator adds nothing in between, and the third brings the counter to zero.
    for (auto [from, to] : {std::pair{5, 6}, std::pair{7, 4}, std::pair{3, 2}}) {
        UnitPedestal* a = Put(UnitType::Hard, from);
        UnitPedestal* b = Put(UnitType::Hard, to);
        Drag({ScreenOf(a), ScreenOf(b)});
    }
    EXPECT_EQ(board()->MargeCountTutorial(), 0);
    hints.clear();
    Put(UnitType::Tank, 5);
    EXPECT_EQ(hints.size(), 0u) << "the tutorial is over, though another Tank stands on the board";
}

TEST_F(PedestalBoard, APanWhileAFigureIsInHandLeavesTheCameraPointStill) {
    UnitPedestal* figure = Put(UnitType::Easy, 6);
    engine::Transform* point = t.scene().stateGenerator->cameraPositionTarget;
    const Vector3 before = point->localPosition();
    Press(ScreenOf(figure));
    ASSERT_TRUE(board()->SelectedUnit());
    t.scene().stateGenerator->MoveCameraTarget({1, 1});
    EXPECT_EQ(point->localPosition(), before);
    Release(ScreenOf(figure));
    // The same kind of call moves the point by 20 once the hand is empty, so it was the held
    // figure that kept it still before, not a call without effect.
    t.scene().stateGenerator->MoveCameraTarget({1, 0});
    EXPECT_FLOAT_EQ(point->localPosition().x, before.x + 20);
}

TEST_F(PedestalBoard, APoolWithoutAFreeFigureOfATypeGrowsByOne) {
    const size_t before = board()->UnitsPool().size();
    // Five figures of the type are free at the start, so the sixth request finds none and the pool
    // has to make one more.
    for (int i = 0; i < 6; ++i) Put(UnitType::NulkBuster, i);
    EXPECT_EQ(board()->UnitsPool().size(), before + 1);
}

}  // namespace

namespace {
// Figures come in one size: a merge candidate shakes but ends where it began, so neither the
// merged figure nor the pooled ones shown later come back larger.
TEST_F(PedestalBoard, FiguresKeepOneSizeThroughMergesAndDeploysByFinger) {
    UnitPedestal* first = Put(UnitType::Easy, 0);
    UnitPedestal* second = Put(UnitType::Easy, 1);
    // Taken before any finger touches the board, so it is the size a figure has at rest. The
    // comparisons below allow only for rounding.
    const Vector3 size = first->transform().lossyScale();
    auto sameSize = [&](UnitPedestal* figure, const char* what) {
        const Vector3 s = figure->transform().lossyScale();
        EXPECT_NEAR(s.x, size.x, 1e-4f) << what;
        EXPECT_NEAR(s.y, size.y, 1e-4f) << what;
    };
    // Over the other figure for a while (its shake runs out), then dropped on it.
    Press(ScreenOf(first));
    // Stays on the same spot for forty frames. A shake that started again from the size it had
    // just reached would add up here and show in the later checks.
    for (int i = 0; i < 40; ++i) Move(ScreenOf(second));
    Release(ScreenOf(second));
    t.advance(1);
    UnitPedestal* merged = board()->FigureOn(Point(1));
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->UnitType(), UnitType::Hard);
    sameSize(merged, "the merged figure");
    // The pool hands the shaken figures out again later: the same size.
    for (int i = 2; i < 6; ++i) sameSize(Put(UnitType::Easy, i), "a figure from the pool");
    std::optional<Vector2> cell = ScreenOfReachableCell();
    ASSERT_TRUE(cell);
    UnitPedestal* deployed = board()->FigureOn(Point(2));
    // Passes over an equal figure, which becomes a merge candidate for a moment, and goes on to
    // the map. That figure's shake is begun but never followed by a merge, and it too must end at
    // its own size.
    Drag({ScreenOf(deployed), ScreenOf(board()->FigureOn(Point(3))), *cell});
    t.advance(1);
    // Looks at every point, so the figure that was passed over and any the generator has added are
    // measured too; free points are skipped.
    for (int i = 0; i < 8; ++i)
        if (UnitPedestal* f = board()->FigureOn(Point(i))) sameSize(f, "after a deploy");
}
}  // namespace

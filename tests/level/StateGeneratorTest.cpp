/*
 * Drives level building in a full test scene: raising CreateStateAction builds a state, and the
 * tests step simulated time until both bases have landed, StateCreatedAction has been raised for
 * each, and the registry holds the bases and the cell counts. From there they cover rebuilding
 * over a state that is still being set up, finishing a level, panning the camera point within the
 * state's limits, and the shape of each state's map and outline. The channels are static, so a
 * test that subscribes with a lambda over its own locals removes the key before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <ostream>
#include <tuple>
#include <vector>

#include "bases/BaseController.h"
#include "core/ChannelProbe.h"
#include "core/DependencyContainer.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Outline.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "hexmap/HexMetrics.h"
#include "level/CameraController.h"
#include "level/StateGenerator.h"
#include "level/StateLevelObject.h"
#include "progression/PlayerMapController.h"
#include "scene/TestWorld.h"
#include "ui/GamePanelController.h"
#include "units/UnitsStorage.h"

namespace {
using engine::Vector2;
using engine::Vector3;
using game::StateGenerator;
using game::StateType;
using testing_support::ChannelProbe;

class StateGen : public ::testing::Test {
public:
    // Records are loaded and one frame is run first, so each test body starts from a scene that
    // has already stepped once.
    StateGen() {
        t.LoadRecords();
        t.frame();
    }
    StateGenerator* generator() { return t.scene().stateGenerator; }
    // Taken from the units table, not written as a number, so that retuning the Easy unit's price
    // leaves the paint checks valid.
    int EasyPrice() { return t.game->content().unitsStorage.GetUnit(game::UnitType::Easy)->UnitPrice(); }
    // Map cells that take part in play: on the map and not scenery.
    int MapCells() {
        int n = 0;
        for (game::HexCell* c : t.scene().hexGrid->cells())
            if (!c->IsEmpty()) ++n;
        return n;
    }

    scene_test::TestWorld t;
};

TEST_F(StateGen, BuildingResetsTheCountersAndThePaintBeforeAnyBaseLands) {
    // Stale values that differ from what a build should leave, with paint in debt, so the checks
    // below pass only if the build overwrites all three.
    t.registry().SetCountUnionHex(12);
    t.registry().SetCountEnemyHex(7);
    t.registry().SetPaintAvialable(-5);
    StateGenerator::CreateStateAction.Raise(StateType::WA);
    EXPECT_EQ(t.registry().CountUnionHex(), 0);
    EXPECT_EQ(t.registry().CountEnemyHex(), 0);
    EXPECT_EQ(t.registry().PaintAvialable(), EasyPrice());
    // Just short of the 2.3 seconds at which the bases land; the counters must still be zero here.
    t.advance(2.2);
    EXPECT_EQ(t.registry().CountUnionHex(), 0) << "the bases are still falling";
    EXPECT_EQ(t.registry().PaintAvialable(), EasyPrice());
}

TEST_F(StateGen, TheStateIsCreatedTwiceTwoPointThreeSecondsAfterTheBuild) {
    std::vector<double> raises;
    engine::SubscriptionKey key;
    // The address of a local identifies this subscription for Remove. The lambda writes to that
    // local by reference, so the subscription must be gone before the test returns.
    key.owner = &raises;
    StateGenerator::StateCreatedAction.Add(key, [&] { raises.push_back(t.now()); });
    const double start = t.now();
    StateGenerator::CreateStateAction.Raise(StateType::WA);
    t.advance(5);
    ASSERT_EQ(raises.size(), 2u);
    // The tolerance is one and a half frames at 60 per second, 0.025 seconds, because a landing
    // can only be noticed when a frame is stepped.
    EXPECT_NEAR(raises[0] - start, 2.3, 1.5 / 60);
    // Exact comparison of doubles is right here: both raises read the same clock within one frame.
    EXPECT_EQ(raises[0], raises[1]) << "both bases land in the same frame";
    StateGenerator::StateCreatedAction.Remove(key);

    game::BaseController* own = t.registry().UnionBase();
    game::BaseController* enemy = t.registry().EnemyBase();
    ASSERT_TRUE(own && enemy);
    EXPECT_EQ(own, generator()->Base01());
    EXPECT_EQ(enemy, generator()->Base02());
    EXPECT_TRUE(own->gameObject().CompareTag(game::Tags::UnionBase));
    EXPECT_TRUE(enemy->gameObject().CompareTag(game::Tags::Base));
    EXPECT_EQ(own->GroupingType(), game::GroupingType::Union);
    EXPECT_EQ(enemy->GroupingType(), game::GroupingType::EnemyGroup_01)
        << "a new campaign gives WA to enemy 1";
    EXPECT_TRUE(t.registry().BaseControlledUnion());
    EXPECT_GT(t.registry().CountUnionHex(), 0);
    EXPECT_GT(t.registry().CountEnemyHex(), 0);
    EXPECT_FLOAT_EQ(own->transform().position().y, 0.0f);
    t.advance(1);
    EXPECT_EQ(own->transform().localScale(), Vector3::one()) << "the landing bounce settles";
}

TEST_F(StateGen, BuildingTheSameStateTwiceLeavesOneShapeAndOneSight) {
    StateGenerator::CreateStateAction.Raise(StateType::WA);
    t.advance(0.5);
    // The second build comes half a second in, well before the first one's bases are due at 2.3
    // seconds, so it has to replace a state that is still in progress.
    StateGenerator::CreateStateAction.Raise(StateType::WA);
    t.advance(3);
    auto count = [&](const std::string& name) {
        int n = 0;
        // Destroyed objects are skipped, because the world's list can still contain them and they
        // would inflate the count.
        for (const auto& o : t.world().objects())
            if (!o->destroyed() && o->name() == name) ++n;
        return n;
    };
    EXPECT_EQ(count("State WA"), 1);
    EXPECT_EQ(count("Sight WA"), 1);
    ASSERT_TRUE(generator()->CurrencyStateTemplate());
    EXPECT_FLOAT_EQ(generator()->CurrencyStateTemplate()->transform().position().y,
                    StateGenerator::kDescentDepth);
    EXPECT_EQ(generator()->CurrencyStateSight()->transform().parent(), generator()->sightPoint);
}

TEST_F(StateGen, AStateBuiltDuringTheDescentOfAnotherLandsOnlyItsOwnBases) {
    int created = 0;
    engine::SubscriptionKey key;
    key.owner = &created;
    StateGenerator::StateCreatedAction.Add(key, [&] { ++created; });
    StateGenerator::CreateStateAction.Raise(StateType::WA);
    // WA's bases are due at 2.3 seconds, so TX interrupts them at 1.9. The next check is at 2.9,
    // past WA's landing time but before TX's at 1.9 + 2.3 = 4.2. The last one is at 4.9, when
    // exactly TX's two raises must have come.
    t.advance(1.9);
    StateGenerator::CreateStateAction.Raise(StateType::TX);
    t.advance(1.0);
    EXPECT_EQ(created, 0) << "the first shape's landing was called off";
    t.advance(2.0);
    EXPECT_EQ(created, 2);
    StateGenerator::StateCreatedAction.Remove(key);
}

// Starts from a level in play: three seconds cover the landing at 2.3, so both bases are in the
// registry when the finish tests read their positions.
class StateGenFinish : public StateGen {
public:
    StateGenFinish() {
        StateGenerator::CreateStateAction.Raise(StateType::WA);
        t.advance(3);
    }
};

TEST_F(StateGenFinish, AWinLooksAtTheEnemyBaseThenAtTheWholeMap) {
    // The probe is made after the fixture's build, so it counts only the targets set by the
    // finish.
    ChannelProbe<engine::Transform*> targets(game::CameraController::SetTargetAction);
    const Vector3 enemy = t.registry().EnemyBase()->transform().position();
    generator()->FinishMap(game::LevelResult::Win);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(std::get<0>(targets.last()), generator()->cameraPositionBase);
    EXPECT_EQ(generator()->centerOfMap->position(), enemy);
    EXPECT_EQ(t.scene().cameraController->Target(), generator()->cameraPositionBase);
    // 2.9 and then 3.1 seconds lie on either side of the switch to the second viewpoint, which
    // pins it to about three seconds.
    t.advance(2.9);
    EXPECT_EQ(targets.size(), 1u);
    t.advance(0.2);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(std::get<0>(targets.last()), generator()->finishCameraPosition);
    EXPECT_EQ(generator()->centerOfMap->position(), generator()->centerMapCameraPosition);
}

TEST_F(StateGenFinish, ShowingTheCampaignMapDuringTheFinishCallsItOff) {
    ChannelProbe<engine::Transform*> targets(game::CameraController::SetTargetAction);
    // A lost level looks at the player's own base, where a win looks at the enemy's.
    generator()->FinishMap(game::LevelResult::Lose);
    EXPECT_EQ(generator()->centerOfMap->position(), t.registry().UnionBase()->transform().position());
    // Halfway to the second viewpoint. The five seconds after the map is shown run well past the
    // three-second mark, so a finish that was still running would add a second target.
    t.advance(1.5);
    game::PlayerMapController::ShowPlayerMapAction.Raise(true);
    EXPECT_FALSE(generator()->FinishRunning());
    t.advance(5);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(std::get<0>(targets.last()), generator()->cameraPositionBase)
        << "the finish viewpoint never comes";
    EXPECT_FALSE(generator()->Base01()->gameObject().activeSelf()) << "the bases go with the map shown";
    game::PlayerMapController::ShowPlayerMapAction.Raise(false);
    EXPECT_TRUE(generator()->Base01()->gameObject().activeSelf());
}

TEST_F(StateGenFinish, AFinishMapRequestHidesTheBoardAndThePanelsAndLooksAtTheFallenBase) {
    ChannelProbe<bool> pedestal(StateGenerator::ShowPedestalAction);
    ChannelProbe<engine::Transform*> targets(game::CameraController::SetTargetAction);
    // Enters through the channel, where the two tests above call FinishMap directly. The request
    // must raise ShowPedestalAction with false as well as start the camera move.
    StateGenerator::FinishMapAction.Raise(game::LevelResult::Win);
    ASSERT_EQ(pedestal.size(), 1u);
    EXPECT_FALSE(std::get<0>(pedestal.last()));
    EXPECT_EQ(generator()->centerOfMap->position(), t.registry().EnemyBase()->transform().position());
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(std::get<0>(targets.last()), generator()->cameraPositionBase);
}

// One pan and the move it should cause before the limits apply. The pan's y moves the point along
// z, so {2, 9} asks for 40 in x and 180 in z.
struct PanCase {
    Vector2 pan;
    float dx, dz;
    // GoogleTest finds this overload by argument lookup and prints the pan instead of the raw
    // bytes of the struct.
    friend void PrintTo(const PanCase& c, std::ostream* os) { *os << c.pan.x << "," << c.pan.y; }
};

// StateGen already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class StateGenPan : public StateGen, public ::testing::WithParamInterface<PanCase> {};

TEST_P(StateGenPan, MovesTheCameraPointTwentyTimesThePanWithinItsLimits) {
    // The limits depend on the state, so it has to be built before they are read below.
    StateGenerator::CreateStateAction.Raise(StateType::WA);
    engine::Transform* point = generator()->cameraPositionTarget;
    const Vector2 lo = generator()->PanMin(), hi = generator()->PanMax();
    const Vector3 before = point->localPosition();
    generator()->MoveCameraTarget(GetParam().pan);
    const Vector3 after = point->localPosition();
    EXPECT_FLOAT_EQ(after.x, engine::Mathf::Clamp(before.x + GetParam().dx, lo.x, hi.x));
    // The limits are two-dimensional and their y bounds the point's z. Clamping the expected value
    // lets large pans such as {0, -3}, a move of -60, stand in the same table as small ones.
    EXPECT_FLOAT_EQ(after.z, engine::Mathf::Clamp(before.z + GetParam().dz, lo.y, hi.y));
    EXPECT_FLOAT_EQ(after.y, before.y);
}

INSTANTIATE_TEST_SUITE_P(StateGen, StateGenPan,
                         ::testing::Values(PanCase{{1, 0}, 20, 0}, PanCase{{0.1f, 0}, 2, 0},
                                           PanCase{{-5, 0}, -100, 0}, PanCase{{0, 1}, 0, 20},
                                           PanCase{{0, -3}, 0, -60}, PanCase{{2, 9}, 40, 180}));

TEST_F(StateGen, TheHudsDragAreaPansThePoint) {
    // No state is built in this test, so the limits written out below are those in force from the
    // start. At twenty units per unit of pan, {0.5, 0.25} moves the point by 10 and 5.
    const Vector3 before = generator()->cameraPositionTarget->localPosition();
    game::GamePanelController::OnMovePanelAction.Raise({0.5f, 0.25f});
    EXPECT_FLOAT_EQ(generator()->cameraPositionTarget->localPosition().x,
                    engine::Mathf::Clamp(before.x + 10, 14.5f, 50.0f));
    EXPECT_FLOAT_EQ(generator()->cameraPositionTarget->localPosition().z,
                    engine::Mathf::Clamp(before.z + 5, 45.5f, 100.0f));
}

TEST_F(StateGen, APanNeverTakesThePointPastTheStatesEdgeAndANewStatePutsItBack) {
    StateGenerator::CreateStateAction.Raise(StateType::WA);
    const Vector3 start = generator()->cameraPositionTarget->localPosition();
    // Five pans ask for 100 units in x, which has to end exactly on the limit and not beyond it.
    for (int i = 0; i < 5; ++i) generator()->MoveCameraTarget({1, 0});
    EXPECT_FLOAT_EQ(generator()->cameraPositionTarget->localPosition().x, generator()->PanMax().x);
    EXPECT_GT(generator()->PanMax().x, start.x);
    StateGenerator::CreateStateAction.Raise(StateType::WA);
    EXPECT_EQ(generator()->cameraPositionTarget->localPosition(), start) << "a new state puts it back";
    // Each state has limits of its own.
    StateGenerator::CreateStateAction.Raise(StateType::TX);
    EXPECT_NE(generator()->PanMax().x, generator()->PanMin().x);
    const Vector2 texas = generator()->PanMax();
    StateGenerator::CreateStateAction.Raise(StateType::ID);
    EXPECT_NE(generator()->PanMax(), texas);
}

// Steps of the shortest walk over map cells, -1 when there is none.
int StepsBetween(game::HexCell* from, game::HexCell* to) {
    // Breadth-first search. The map is also the record of visited cells: a cell gets its count
    // when it is first queued, and since nearer cells leave the queue first, that count is the
    // shortest.
    std::map<game::HexCell*, int> steps{{from, 0}};
    std::deque<game::HexCell*> frontier{from};
    while (!frontier.empty()) {
        game::HexCell* cell = frontier.front();
        frontier.pop_front();
        if (cell == to) return steps[cell];
        for (game::HexCell* next : cell->Neighbors()) {
            // Neighbours can be null, and empty cells cannot be walked. Without the check for
            // cells already counted, two neighbours would keep queuing each other and the loop
            // would not end.
            if (!next || next->IsEmpty() || steps.count(next)) continue;
            steps[next] = steps[cell] + 1;
            frontier.push_back(next);
        }
    }
    return -1;
}

// Every state of the campaign, built through the grid as a level builds it.
class EveryState : public StateGen, public ::testing::WithParamInterface<int> {};

TEST_P(EveryState, BuildsAPlayableMapWithBothBasesOnItAndAWayBetweenThem) {
    const auto state = static_cast<StateType>(GetParam());
    StateGenerator::CreateStateAction.Raise(state);
    t.advance(3);
    EXPECT_GE(MapCells(), 130) << game::ToString(state);
    game::StateLevelObject* shape = generator()->CurrencyStateTemplate();
    ASSERT_TRUE(shape);
    game::HexGrid* grid = t.scene().hexGrid;
    // Looks the base points up by world position; a null cell would mean a base off the grid,
    // hence the assertion before either is used.
    game::HexCell* first = grid->GetCell(shape->PointBase01()->position());
    game::HexCell* second = grid->GetCell(shape->PointBase02()->position());
    ASSERT_TRUE(first && second);
    for (game::HexCell* cell : {first, second}) {
        EXPECT_FALSE(cell->IsEmpty()) << cell->coordinates().ToString();
        EXPECT_FALSE(cell->IsEnviroment()) << cell->coordinates().ToString();
    }
    EXPECT_EQ(first->ControlType(), game::ControlType::Union);
    EXPECT_EQ(second->ControlType(), game::ControlType::Enemys);
    // Above 1 rules out three cases at once: -1 for no way through, 0 for both bases on one cell,
    // and 1 for bases side by side.
    EXPECT_GT(StepsBetween(first, second), 1) << "units must be able to walk from one base to the other";
}

// Range leaves out its end value, so the parameters run from 0 to kStateTypeCount - 1. Naming each
// case by its state's code lets a single state be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(StateGen, EveryState, ::testing::Range(0, game::kStateTypeCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(game::ToString(static_cast<StateType>(info.param)));
                         });

// The white line round the state runs along the rim of its cells: every corner of every
// cell on the map or under its scenery lies inside it (or on it), and every point of it is
// a corner of one.
TEST_F(StateGen, TheStatesOutlineRunsRoundItsCells) {
    // All states go through one world, each built over the one before, so remains of an earlier
    // state would show up here too.
    for (int i = 0; i <= static_cast<int>(StateType::WY); ++i) {
        const auto state = static_cast<StateType>(i);
        StateGenerator::CreateStateAction.Raise(state);
        t.advance(4);
        const engine::GameObject* sight = generator()->CurrencyStateSight();
        ASSERT_TRUE(sight);
        std::vector<Vector2> points;
        for (Vector3 v : sight->GetComponent<engine::MeshRenderer>()->mesh()->vertices) {
            // Vertices are local to the outline's object; they are moved to world space and lose
            // their height, to be compared with cell corners in x and z.
            const Vector3 p = sight->transform().TransformPoint(v);
            points.push_back({p.x, p.z});
        }
        const engine::Outline outline(points);
        std::vector<Vector2> corners;
        for (const game::HexCell* cell : t.scene().hexGrid->cells()) {
            // Scenery cells count as empty but still belong to the state, so only cells that are
            // empty and carry no scenery are left out.
            if (cell->IsEmpty() && !cell->IsEnviroment()) continue;
            const Vector3 c = cell->transform().position();
            for (const Vector3& k : game::HexMetrics::corners) corners.push_back({c.x + k.x, c.z + k.z});
        }
        int outside = 0, loose = 0;
        // Misses are counted and checked once per state, which keeps a bad outline from printing a
        // failure for every corner.
        for (Vector2 k : corners) outside += outline.Contains(k) ? 0 : 1;
        // A point is loose when no cell corner lies within 0.001 of it; positions that went
        // through a transform are not compared for exact equality.
        for (Vector2 p : points)
            loose += std::none_of(corners.begin(), corners.end(),
                                  [p](Vector2 k) { return (k - p).magnitude() < 1e-3f; });
        EXPECT_EQ(outside, 0) << game::ToString(state);
        EXPECT_EQ(loose, 0) << game::ToString(state);
    }
}

}  // namespace

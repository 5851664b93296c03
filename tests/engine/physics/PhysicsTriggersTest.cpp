/*
 * Steps an engine world frame by frame and checks which trigger-enter events reach the recorders
 * and which contact pairs the physics world keeps. Each test spawns colliders, hangs recorders on
 * their objects, steps, then compares what was heard with AreTouching, contactCount or the
 * counters of the last pass. Moves and shape edits made between steps show up at the next Step, so
 * the order of edit, step and check carries the meaning. Expected lists and counts follow from the
 * positions and sizes given at spawn, and from creation order where several pairs meet in one
 * pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsTestKit.h"
#include "engine/physics/PolygonPrismCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {
using engine::Collider;
using engine::CylinderCollider;
using engine::PolygonPrismCollider;
using engine::SphereCollider;
using engine::Vector3;
using engine::World;
using physics_test::Recorder;
using physics_test::RecorderOf;
using physics_test::Spawn;

constexpr float kFrame = 1.0f / 60;

// GoogleTest builds a new fixture for each TEST_F, so frame numbers start over and no collider or
// contact carries over from one test to the next.
struct PhysicsTriggers : ::testing::Test {
    World world{1};
    // A trigger sphere resting on a solid cylinder.
    std::pair<Collider*, Collider*> RestingPair() {
        // The zone is made before the cell and is the only trigger of the two; one trigger is
        // enough for both sides to hear.
        auto* zone = Spawn<SphereCollider>(world, "zone", {0, 0, 0}, 1.0f);
        zone->SetTrigger(true);
        // Centres 0.5 apart against radii of 1 and 1 leave a deep overlap, so the pair touches
        // from the first pass without anything moving.
        auto* cell = Spawn<CylinderCollider>(world, "cell", {0.5f, 0, 0}, 1.0f, 0.4f);
        return {zone, cell};
    }
};

TEST_F(PhysicsTriggers, RestingOverlapEntersOnceOnBothSides) {
    auto [zone, cell] = RestingPair();
    Recorder* zoneHears = RecorderOf(zone);
    Recorder* cellHears = RecorderOf(cell);
    // Time runs on well past the first frame while the pair stays overlapped, so a repeated enter
    // would lengthen the lists below.
    world.Advance(0.5);
    EXPECT_EQ(zoneHears->entered, (std::vector<Collider*>{cell}));
    EXPECT_EQ(cellHears->entered, (std::vector<Collider*>{zone}));
    EXPECT_EQ(zoneHears->frames, (std::vector<long>{1}));
}

TEST_F(PhysicsTriggers, SeparationForgetsThePairAndMeetingAgainEntersAgain) {
    auto [zone, cell] = RestingPair();
    Recorder* hears = RecorderOf(cell);
    world.Step(kFrame);
    // At x = 10 the zone is 9.5 from the cell, far beyond the 2 that the radii add up to.
    zone->transform().SetPosition({10, 0, 0});
    world.Step(kFrame);
    EXPECT_FALSE(world.physics().AreTouching(*zone, *cell));
    EXPECT_EQ(world.physics().contactCount(), 0u);
    world.Step(kFrame);
    zone->transform().SetPosition({0, 0, 0});
    world.Step(kFrame);
    world.Step(kFrame);
    // Five steps make frames 1 to 5: met on 1, apart on 2 and 3, met again on 4, still overlapping
    // on 5. Only the two meetings are recorded.
    EXPECT_EQ(hears->frames, (std::vector<long>{1, 4}));
}

TEST_F(PhysicsTriggers, EveryEnabledComponentOfTheObjectHears) {
    auto [zone, cell] = RestingPair();
    // AddComponent is called directly because RecorderOf hands back a recorder the object already
    // has, so three calls to it would yield one recorder.
    Recorder* first = cell->gameObject().AddComponent<Recorder>();
    Recorder* off = cell->gameObject().AddComponent<Recorder>();
    Recorder* last = cell->gameObject().AddComponent<Recorder>();
    // The disabled recorder sits between two enabled ones, which shows that the delivery passes
    // over it and carries on to the next component.
    off->SetEnabled(false);
    world.Step(kFrame);
    EXPECT_EQ(first->entered.size(), 1u);
    EXPECT_EQ(off->entered.size(), 0u);
    EXPECT_EQ(last->entered.size(), 1u);
}

TEST_F(PhysicsTriggers, PairsWithoutATriggerAndPairsOnOneObjectStaySilent) {
    auto* a = Spawn<SphereCollider>(world, "a", {0, 0, 0}, 1.0f);
    auto* b = Spawn<SphereCollider>(world, "b", {0.5f, 0, 0}, 1.0f);
    // Three spheres overlap here, but a and inner share one object. Of the three possible pairs
    // only inner with b has both a trigger and two different objects.
    auto* inner = a->gameObject().AddComponent<SphereCollider>(0.5f);
    inner->SetTrigger(true);
    // This recorder sits on the object that holds both a and inner, so it hears for either of
    // them; the single entry for b comes from inner.
    Recorder* aHears = RecorderOf(a);
    Recorder* bHears = RecorderOf(b);
    world.Step(kFrame);
    // The trigger on a's object meets b, but never a's own sphere.
    EXPECT_EQ(aHears->entered, (std::vector<Collider*>{b}));
    EXPECT_EQ(bHears->entered, (std::vector<Collider*>{inner}));
    // The spheres of a and b do overlap, 0.5 apart with radii of 1. AreTouching reports kept
    // contacts, not bare geometry, and a pair without a trigger is not kept.
    EXPECT_FALSE(world.physics().AreTouching(*a, *b));
    EXPECT_FALSE(world.physics().AreTouching(*a, *inner));
}

TEST_F(PhysicsTriggers, DisabledCollidersHearNothingAndReEnablingEntersAgain) {
    // A collider can go out of play through its own flag, its object or an ancestor of its object;
    // the same script runs for each. The lambdas capture nothing, which is what lets them convert
    // to plain function pointers.
    struct Way {
        const char* name;
        void (*off)(Collider&);
        void (*on)(Collider&);
    } ways[] = {
        {"component", [](Collider& c) { c.SetEnabled(false); }, [](Collider& c) { c.SetEnabled(true); }},
        {"object", [](Collider& c) { c.gameObject().SetActive(false); },
         [](Collider& c) { c.gameObject().SetActive(true); }},
        {"parent", [](Collider& c) { c.transform().parent()->gameObject().SetActive(false); },
         [](Collider& c) { c.transform().parent()->gameObject().SetActive(true); }},
    };
    for (const Way& way : ways) {
        // Each way gets its own world instead of the fixture's, so the counts of 1 and 2 below
        // start from zero every time round.
        World w(1);
        auto* holder = w.CreateObject("holder");
        // The zone hangs under a holder so that the "parent" way has something to switch off; the
        // other two ways leave the holder alone.
        auto* zone = w.CreateObject("zone", &holder->transform())->AddComponent<SphereCollider>(1.0f);
        zone->SetTrigger(true);
        auto* cell = Spawn<CylinderCollider>(w, "cell", {0.5f, 0, 0}, 1.0f, 0.4f);
        Recorder* cellHears = RecorderOf(cell);
        Recorder* zoneHears = RecorderOf(zone);

        way.off(*zone);  // disabled before it ever met the cell
        w.Step(kFrame);
        EXPECT_TRUE(cellHears->entered.empty()) << way.name;
        way.on(*zone);
        w.Step(kFrame);
        // Nothing has moved since the spawn, so this enter comes from the enabling alone.
        EXPECT_EQ(cellHears->entered.size(), 1u) << way.name;

        way.off(*zone);
        // Read before any Step: switching the zone off drops its contact at once rather than at
        // the next pass.
        EXPECT_EQ(w.physics().contactCount(), 0u) << way.name;
        w.Step(kFrame);
        way.on(*zone);
        w.Step(kFrame);
        EXPECT_EQ(cellHears->entered.size(), 2u) << way.name;
        // One enter for each time the zone came on while overlapping. A contact that outlived the
        // disabling would have swallowed the second one.
        EXPECT_EQ(zoneHears->entered.size(), 2u) << way.name;
    }
}

TEST_F(PhysicsTriggers, DestroyedCollidersAreForgotten) {
    auto [zone, cell] = RestingPair();
    world.Step(kFrame);
    // ASSERT rather than EXPECT, since the checks on forgetting mean nothing unless a contact
    // existed first.
    ASSERT_EQ(world.physics().contactCount(), 1u);
    world.Destroy(&cell->gameObject());
    world.Step(kFrame);
    EXPECT_EQ(world.physics().contactCount(), 0u);
    EXPECT_EQ(world.physics().colliderCount(), 1u);
    // The newcomer takes the same name and place as the destroyed cell while the zone has not
    // moved. It must be treated as a new collider, with no leftover pair keeping its enter back.
    auto* again = Spawn<CylinderCollider>(world, "cell", {0.5f, 0, 0}, 1.0f, 0.4f);
    Recorder* hears = RecorderOf(again);
    world.Step(kFrame);
    EXPECT_EQ(hears->entered, (std::vector<Collider*>{zone}));
}

TEST_F(PhysicsTriggers, EventsComeInCreationOrderOfThePairs) {
    std::vector<std::string> journal;
    std::vector<Collider*> cells;
    // Made right to left so that grid order and creation order differ.
    for (int i = 0; i < 4; ++i)
        cells.push_back(
            Spawn<CylinderCollider>(world, "cell" + std::to_string(i), {12.0f - 4.0f * i, 0, 0}, 1.0f, 0.4f));
    // The box is 20 wide about x = 6, so it runs from -4 to 16 and covers all four cells, which
    // stand at x = 12, 8, 4 and 0.
    auto* sweep = Spawn<engine::BoxCollider>(world, "sweep", {6, 0, 0}, Vector3{20, 1, 1});
    sweep->SetTrigger(true);
    // With a radius of 0.5 at x = 12 the tag reaches cell0 and the sweep, but not cell1 at x = 8.
    auto* tag = Spawn<SphereCollider>(world, "tag", {12, 0, 0}, 0.5f);
    tag->SetTrigger(true);
    // The casts give the braced list a single element type; without them the mix of collider types
    // could not be deduced.
    for (Collider* c :
         {cells[0], cells[1], cells[2], cells[3], static_cast<Collider*>(sweep), static_cast<Collider*>(tag)})
        RecorderOf(c)->onEnter = [&journal, c](Collider& other) {
            // An entry reads hearer first, then the collider it met: "cell0<sweep" means cell0
            // heard of the sweep.
            journal.push_back(c->gameObject().name() + "<" + other.gameObject().name());
        };
    world.Step(kFrame);
    // Pairs are ordered by their older member, then by the younger one, and within a pair the
    // older side hears first. So cell0 finishes with both sweep and tag before cell1 starts, and
    // the sweep with the tag comes last.
    EXPECT_EQ(journal, (std::vector<std::string>{"cell0<sweep", "sweep<cell0", "cell0<tag", "tag<cell0",
                                                 "cell1<sweep", "sweep<cell1", "cell2<sweep", "sweep<cell2",
                                                 "cell3<sweep", "sweep<cell3", "sweep<tag", "tag<sweep"}));
}

TEST_F(PhysicsTriggers, HandlerDisablingAColliderMidPassSkipsItsLaterEvents) {
    // The zone is the oldest collider and its radius of 3 takes in the other three, so the pass
    // delivers its pairs in the order first, second, third. That order lets the handler act before
    // the other two are due.
    auto* zone = Spawn<SphereCollider>(world, "zone", {0, 0, 0}, 3.0f);
    zone->SetTrigger(true);
    auto* first = Spawn<SphereCollider>(world, "first", {1, 0, 0}, 0.5f);
    auto* second = Spawn<SphereCollider>(world, "second", {-1, 0, 0}, 0.5f);
    auto* third = Spawn<SphereCollider>(world, "third", {0, 0, 1}, 0.5f);
    Recorder* zoneHears = RecorderOf(zone);
    Recorder* firstHears = RecorderOf(first);
    Recorder* secondHears = RecorderOf(second);
    Recorder* thirdHears = RecorderOf(third);
    // On hearing of the first, the zone switches the second off and shoves the third away.
    zoneHears->onEnter = [&](Collider& other) {
        // The guard keeps the later enter for the third from running the edits again.
        if (&other != first) return;
        second->SetEnabled(false);
        third->transform().SetPosition({50, 0, 0});
    };
    world.Step(kFrame);
    // Disabling takes effect in the middle of the pass, moving does not: the second is missing
    // from the list while the third is still in it.
    EXPECT_EQ(zoneHears->entered, (std::vector<Collider*>{first, third}));
    EXPECT_EQ(firstHears->entered.size(), 1u);
    EXPECT_TRUE(secondHears->entered.empty());
    // The third was still touching when the pass found it; the next pass sees it gone.
    EXPECT_EQ(thirdHears->entered.size(), 1u);
    world.Step(kFrame);
    EXPECT_FALSE(world.physics().AreTouching(*zone, *third));
    // Back on, the second meets the zone anew.
    second->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(secondHears->entered, (std::vector<Collider*>{zone}));
}

TEST_F(PhysicsTriggers, HandlerDisablingItsOwnColliderHearsNoMore) {
    auto* zone = Spawn<SphereCollider>(world, "zone", {0, 0, 0}, 3.0f);
    zone->SetTrigger(true);
    auto* a = Spawn<SphereCollider>(world, "a", {1, 0, 0}, 0.5f);
    auto* b = Spawn<SphereCollider>(world, "b", {-1, 0, 0}, 0.5f);
    Recorder* zoneHears = RecorderOf(zone);
    // Added after zoneHears, so on the same object it is due second, by which time the first
    // handler has already switched the zone off.
    Recorder* second = zone->gameObject().AddComponent<Recorder>();
    zoneHears->onEnter = [&](Collider&) { zone->SetEnabled(false); };
    Recorder* bHears = RecorderOf(b);
    world.Step(kFrame);
    // The first handler ends it all: the pair with b, next in creation order, is never delivered
    // to either side.
    EXPECT_EQ(zoneHears->entered, (std::vector<Collider*>{a}));
    EXPECT_TRUE(second->entered.empty());  // the pair was gone before its turn
    EXPECT_TRUE(bHears->entered.empty());
    EXPECT_TRUE(RecorderOf(a)->entered.empty());
}

TEST_F(PhysicsTriggers, TwoMovingTriggersMeetOnce) {
    auto* left = Spawn<SphereCollider>(world, "left", {-10, 0, 0}, 1.0f);
    auto* right = Spawn<SphereCollider>(world, "right", {10, 0, 0}, 1.0f);
    left->SetTrigger(true);
    right->SetTrigger(true);
    Recorder* hears = RecorderOf(left);
    // The gap shrinks by 1 a step from 20, so after step 19 the centres are 1 apart and after step
    // 20 they coincide. Both spheres move and overlap over several passes, yet the pair must be
    // entered once and not once per mover or per pass.
    for (int i = 0; i < 20; ++i) {
        left->transform().Translate({0.5f, 0, 0});
        right->transform().Translate({-0.5f, 0, 0});
        world.Step(kFrame);
    }
    EXPECT_EQ(hears->entered, (std::vector<Collider*>{right}));
}

// No transform is touched in this test; each edit of shape or flag has to bring the collider back
// into the pass by itself.
TEST_F(PhysicsTriggers, EditingAShapeOrTheTriggerFlagCountsAsMoving) {
    auto* a = Spawn<SphereCollider>(world, "a", {0, 0, 0}, 1.0f);
    // Centres 1.5 apart with radii of 1 and 1 overlap from the start, but neither is a trigger
    // yet, so the first step enters nothing.
    auto* b = Spawn<CylinderCollider>(world, "b", {1.5f, 0, 0}, 1.0f, 0.4f);
    Recorder* hears = RecorderOf(b);
    world.Step(kFrame);
    a->SetTrigger(true);  // already overlapping, now it counts
    world.Step(kFrame);
    EXPECT_EQ(hears->entered.size(), 1u);
    // The reach falls to 0.2 + 1 = 1.2, less than the 1.5 between the centres, so the contact
    // ends.
    a->SetRadius(0.2f);
    world.Step(kFrame);
    EXPECT_FALSE(world.physics().AreTouching(*a, *b));
    // The offset moves the sphere to x = 1 while its object stays at 0. That leaves 0.5 to b,
    // within the reach of 1.2, and the pair enters a second time.
    a->SetCenter({1.0f, 0, 0});
    world.Step(kFrame);
    EXPECT_EQ(hears->entered.size(), 2u);
    // The shapes still overlap here; the contact goes because the pair no longer has a trigger.
    a->SetTrigger(false);
    world.Step(kFrame);
    EXPECT_EQ(world.physics().contactCount(), 0u);
}

TEST_F(PhysicsTriggers, StillCollidersAreNeitherReReadNorTested) {
    for (int row = 0; row < 30; ++row)
        for (int col = 0; col < 30; ++col) {
            engine::Vector2 c = physics_test::HexLayout::Center(col, row);
            // Neighbouring centres are about 3.03 apart while two radii make 3.5, so the cells
            // overlap their neighbours. The zero pair tests below therefore hold for a grid full
            // of touching triggers, not for an empty one.
            Spawn<CylinderCollider>(world, "cell", {c.x, 0, c.y}, physics_test::HexLayout::kOuterRadius, 0.4f)
                ->SetTrigger(true);
        }
    auto* unit = Spawn<SphereCollider>(world, "unit", {20, 0, 20}, 0.5f);
    world.Step(kFrame);
    // All newcomers count as moved in their first pass: 30 * 30 cells and the unit.
    EXPECT_EQ(world.physics().lastPass().moved, 901);
    world.Step(kFrame);
    EXPECT_EQ(world.physics().lastPass().moved, 0);
    EXPECT_EQ(world.physics().lastPass().pairTests, 0);
    unit->transform().Translate({0.3f, 0, 0});
    world.Step(kFrame);
    EXPECT_EQ(world.physics().lastPass().moved, 1);
    // One mover is tested against what lies near it; testing it against the whole grid would take
    // 900.
    EXPECT_LT(world.physics().lastPass().pairTests, 20);
}

TEST_F(PhysicsTriggers, ShapesLargerThanTheGridStillMeetEverything) {
    // A zone far bigger than a grid cell, moving across small still cells, and a small
    // mover crossing the still zone.
    std::vector<Collider*> cells;
    for (int i = 0; i < 40; ++i)
        cells.push_back(Spawn<CylinderCollider>(world, "cell", {i * 3.0f, 0, 0}, 1.0f, 0.4f));
    // The box is 60 wide, so here it runs from x = -130 to -70 and stays clear of the cells, which
    // start at 0.
    auto* zone = Spawn<engine::BoxCollider>(world, "zone", {-100, 0, 0}, Vector3{60, 1, 60});
    zone->SetTrigger(true);
    Recorder* zoneHears = RecorderOf(zone);
    world.Step(kFrame);
    EXPECT_TRUE(zoneHears->entered.empty());
    zone->transform().SetPosition({60, 0, 0});
    world.Step(kFrame);
    // The zone now spans x = 30 to 90. With a radius of 1 the cell at 27 ends at 28 and the one at
    // 93 begins at 92, so both miss it: (90 - 30) / 3 + 1 = 21.
    EXPECT_EQ(zoneHears->entered.size(), 21u);  // cells at x = 30 .. 90
    auto* unit = Spawn<SphereCollider>(world, "unit", {60, 0, 100}, 0.5f);
    Recorder* unitHears = RecorderOf(unit);
    world.Step(kFrame);
    // The still zone reaches to z = 30, so z = 20 is inside it, while the row of cells at z = 0 is
    // far out of the unit's reach.
    unit->transform().SetPosition({60, 0, 20});
    world.Step(kFrame);
    EXPECT_EQ(unitHears->entered, (std::vector<Collider*>{zone}));
}

}  // namespace

namespace {
// Moves that reach a collider only through its parents: each must bring it to the pass,
// and only it (its still neighbours stay out of the pass).
TEST_F(PhysicsTriggers, MovesOfParentsAndNewParentsReachTheCollider) {
    auto* zone = Spawn<SphereCollider>(world, "zone", {-20, 0, 0}, 1.0f);
    zone->SetTrigger(true);
    Recorder* hears = RecorderOf(zone);
    engine::GameObject* dock = world.CreateObject("dock");
    dock->transform().SetPosition({-40, 0, 0});
    engine::GameObject* grandparent = world.CreateObject("carrier");
    engine::GameObject* parent = world.CreateObject("arm", &grandparent->transform());
    engine::GameObject* child = world.CreateObject("hand", &parent->transform());
    // Carrier and arm stay at the origin, so the held sphere starts at x = 20, mirrored from the
    // zone at -20.
    child->transform().SetLocalPosition({20, 0, 0});
    auto* held = child->AddComponent<SphereCollider>(0.5f);
    // A trigger 10 away from the zone that never moves: it would show up if a move dragged
    // uninvolved neighbours into contact.
    auto* bystander = Spawn<SphereCollider>(world, "bystander", {-30, 0, 0}, 0.5f);
    bystander->SetTrigger(true);
    world.Step(kFrame);
    ASSERT_TRUE(hears->entered.empty());

    struct Case {
        const char* what;
        std::function<void()> move, back;
    };
    // Each move lands the held sphere on x = -20, the zone's centre: -40 + 20 for the carrier, 20
    // turned by 180 degrees or scaled by -1 for the arm, and -40 + 20 again under the dock, since
    // the false argument keeps the local position.
    const std::vector<Case> cases = {
        {"grandparent moves",
         [&] {
             grandparent->transform().SetPosition({-40, 0, 0});
         },
         [&] {
             grandparent->transform().SetPosition({0, 0, 0});
         }},
        {"parent turns",
         [&] {
             parent->transform().SetEulerAngles({0, 180, 0});
         },
         [&] {
             parent->transform().SetEulerAngles({0, 0, 0});
         }},
        {"parent scales",
         [&] {
             parent->transform().SetLocalScale({-1, 1, 1});
         },
         [&] {
             parent->transform().SetLocalScale({1, 1, 1});
         }},
        {"child moves twice in one frame",
         [&] {
             // The first position is overwritten before any Step, so the pass must work from the
             // last one and still enter the pair once.
             child->transform().SetLocalPosition({50, 0, 0});
             child->transform().SetLocalPosition({-20, 0, 0});
         },
         [&] {
             child->transform().SetLocalPosition({20, 0, 0});
         }},
        {"re-parented onto a dock near the zone",
         [&] { child->transform().SetParent(&dock->transform(), false); },
         [&] { child->transform().SetParent(&parent->transform(), false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hears->entered.clear();
        c.move();
        world.Step(kFrame);
        EXPECT_EQ(hears->entered, (std::vector<Collider*>{held}));
        EXPECT_TRUE(world.physics().AreTouching(*zone, *held));
        EXPECT_FALSE(world.physics().AreTouching(*bystander, *held));
        c.back();
        world.Step(kFrame);
        EXPECT_FALSE(world.physics().AreTouching(*zone, *held));
        // The step before this one still counted the move back. This one starts with nothing
        // changed, so its counter must be 0.
        world.Step(kFrame);
        EXPECT_EQ(world.physics().lastPass().moved, 0);
    }
    // Setting the pose it already has is no move.
    grandparent->transform().SetPosition(grandparent->transform().position());
    // Writing back an equal position or rotation must not mark the subtree as moved, or idle
    // objects that set their pose each frame would cost a pass.
    parent->transform().SetLocalRotation(parent->transform().localRotation());
    world.Step(kFrame);
    EXPECT_EQ(world.physics().lastPass().moved, 0);
}

// A collider that a query re-read (it was just enabled) and that then moves in the same
// frame still comes to the pass with its new pose.
TEST_F(PhysicsTriggers, AColliderReReadByAQueryStillReportsItsLaterMove) {
    auto* zone = Spawn<SphereCollider>(world, "zone", {0, 0, 0}, 1.0f);
    zone->SetTrigger(true);
    engine::GameObject* parent = world.CreateObject("parent");
    engine::GameObject* child = world.CreateObject("child", &parent->transform());
    child->transform().SetLocalPosition({10, 0, 0});
    world.Step(kFrame);
    parent->transform().SetPosition({0, 0, 5});  // walks a subtree that holds no collider yet
    auto* late = child->AddComponent<SphereCollider>(0.5f);
    engine::RaycastHit hit;
    // The ray drops through (10, 0, 5), where the new collider stands now. The query is made for
    // its side effect, reading the collider before the pass does; its result is not used.
    world.physics().Raycast(engine::Ray({10, 10, 5}, {0, -1, 0}), 100, engine::PhysicsWorld::kAllLayers, hit);
    // The child lands on (0, 0, 0), inside the zone. If the query's read had used up the
    // collider's news, this later move would be lost and the pass would keep the pose from the
    // query.
    parent->transform().SetPosition({-10, 0, 0});
    world.Step(kFrame);
    EXPECT_TRUE(world.physics().AreTouching(*zone, *late));
}
// A crowd of one group piled on one spot keeps no pairs among itself, moving or settled: only
// its pairs with what lies outside the group (the ground, a stranger) are kept. A stranger
// that joins the group loses its pairs with the crowd, and meets them again when it leaves.
TEST_F(PhysicsTriggers, OneContactGroupMakesNoPairsAmongItself) {
    constexpr int kCrowd = 50;
    auto* ground = Spawn<CylinderCollider>(world, "ground", {0, 0, 0}, 3.0f, 0.4f);
    std::vector<Collider*> crowd;
    for (int i = 0; i < kCrowd; ++i) {
        // The 50 members stand within 0.49 of each other with radii of 1, so all of them overlap;
        // without the group that would add 50 * 49 / 2 = 1225 pairs.
        auto* c = Spawn<SphereCollider>(world, "member", {0.01f * static_cast<float>(i), 0, 0}, 1.0f);
        c->SetTrigger(true);
        c->SetContactGroup(1);
        crowd.push_back(c);
    }
    auto* stranger = Spawn<SphereCollider>(world, "stranger", {0.2f, 0, 0}, 1.0f);
    stranger->SetTrigger(true);
    stranger->SetContactGroup(2);
    Recorder* hears = RecorderOf(crowd.front());
    // Every pair with the ground or the stranger, the stranger's with the ground.
    const size_t kept = 2 * kCrowd + 1;
    world.Step(kFrame);
    EXPECT_EQ(world.physics().contactCount(), kept);
    EXPECT_EQ(hears->entered, (std::vector<Collider*>{ground, stranger}));
    // The crowd stands still until it settles; one more member walks in among it.
    for (int i = 0; i <= engine::PhysicsWorld::kSettlePasses; ++i) world.Step(kFrame);
    // At x = 5 the newcomer is out of reach of the ground (3 + 1 = 4) and of the crowd, so walking
    // in is a separate step that meets members already at rest.
    auto* late = Spawn<SphereCollider>(world, "late", {5, 0, 0}, 1.0f);
    late->SetTrigger(true);
    late->SetContactGroup(1);
    world.Step(kFrame);
    late->transform().SetPosition({0.3f, 0, 0});
    world.Step(kFrame);
    // The newcomer adds two pairs, with the ground and with the stranger, and none with the 50
    // members around it: 101 + 2 = 103.
    EXPECT_EQ(world.physics().contactCount(), kept + 2);
    EXPECT_FALSE(world.physics().AreTouching(*late, *crowd.front()));
    stranger->SetContactGroup(1);
    world.Step(kFrame);
    // What remains is the ground's pair with each of the 50 members, the newcomer and the
    // stranger: 52.
    EXPECT_EQ(world.physics().contactCount(), static_cast<size_t>(kCrowd + 2));
    EXPECT_TRUE(world.physics().AreTouching(*stranger, *ground));
    stranger->SetContactGroup(0);
    world.Step(kFrame);
    EXPECT_EQ(world.physics().contactCount(), kept + 2);
    // The stranger appears twice because leaving the group made a new meeting. The ground appears
    // once, since its pair with this member was kept throughout.
    EXPECT_EQ(hears->entered, (std::vector<Collider*>{ground, stranger, stranger}));
}
}  // namespace

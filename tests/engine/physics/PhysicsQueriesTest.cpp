/*
 * Checks the physics world's ray and sphere queries on small scenes whose answers can be worked
 * out by hand, and on one large random scene whose answers come from trying each collider in turn.
 * Each test builds its own World, spawns colliders into it and queries through world.physics().
 * Most tests query straight after spawning, with no step in between. The last one pins down when a
 * moved collider is seen at its new place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsTestKit.h"
#include "engine/physics/PolygonPrismCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {
using engine::BoxCollider;
using engine::Collider;
using engine::CylinderCollider;
using engine::PolygonPrismCollider;
using engine::Ray;
using engine::RaycastHit;
using engine::SphereCollider;
using engine::Vector2;
using engine::Vector3;
using engine::World;
using physics_test::Spawn;

// Stands for no distance limit. In the brute-force search it is also the starting best distance,
// which any finite hit beats.
constexpr float kFar = std::numeric_limits<float>::infinity();

// Compares each component to within 0.001. EXPECT rather than ASSERT lets one failure report all
// the components that are off, labelled with what.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST(PhysicsRaycast, NearestHitWinsWhateverTheOrderOfCreation) {
    World world(1);
    // Spawned farthest first, so returning the first collider created would fail.
    auto* far = Spawn<SphereCollider>(world, "far", {30, 0, 0}, 1.0f);
    auto* mid = Spawn<BoxCollider>(world, "mid", {20, 0, 0}, Vector3{2, 2, 2});
    auto* nearest = Spawn<CylinderCollider>(world, "near", {10, 0, 0}, 1.0f, 2.0f);
    nearest->SetTrigger(true);  // triggers are hit too
    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast(Ray({0, 0, 0}, {1, 0, 0}), kFar, -1, hit));
    EXPECT_EQ(hit.collider, nearest);
    // The cylinder at x 10 has radius 1, so its wall stands at x 9.
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    ExpectNear(hit.point, {9, 0, 0}, "point");
    ExpectNear(hit.normal, {-1, 0, 0}, "normal");
    // From the other side the order reverses.
    ASSERT_TRUE(world.physics().Raycast(Ray({40, 0, 0}, {-1, 0, 0}), kFar, -1, hit));
    EXPECT_EQ(hit.collider, far);
    // From x 40 the sphere at x 30 is met at x 31, again 9 away.
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);
    // Disabling must count at once: no step or sync comes before the next query.
    nearest->SetEnabled(false);
    ASSERT_TRUE(world.physics().Raycast(Ray({0, 0, 0}, {1, 0, 0}), kFar, -1, hit));
    EXPECT_EQ(hit.collider, mid);
    ExpectNear(hit.normal, {-1, 0, 0}, "box normal");
}

// The ui sphere is met at distance 4 (5 - 1) and the ground sphere at 14 (15 - 1). The limit is
// inclusive: 4.0 still reaches ui while 3.99 does not, and likewise 14.0 and 13.99 for ground.
// Ground keeps the default layer, which the mask 1 << 0 selects; mask 0 selects nothing.
TEST(PhysicsRaycast, LayerMaskAndMaxDistanceLimitWhatCounts) {
    World world(1);
    auto* ui = Spawn<SphereCollider>(world, "ui", {5, 0, 0}, 1.0f);
    ui->gameObject().SetLayer(5);
    auto* ground = Spawn<SphereCollider>(world, "ground", {15, 0, 0}, 1.0f);
    Ray ray({0, 0, 0}, {1, 0, 0});
    struct Case {
        int mask;
        float maxDistance;
        Collider* expected;
    } cases[] = {
        {-1, kFar, ui},
        {1 << 5, kFar, ui},
        {1 << 0, kFar, ground},
        {0, kFar, nullptr},
        {(1 << 0) | (1 << 5), kFar, ui},
        {1 << 0, 14.0f, ground},
        {1 << 0, 13.99f, nullptr},
        {-1, 3.99f, nullptr},
        {-1, 4.0f, ui},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = world.physics().Raycast(ray, c.maxDistance, c.mask, hit);
        // On a miss hit is not read; nullptr stands for no collider.
        EXPECT_EQ(got ? hit.collider : nullptr, c.expected) << "mask " << c.mask << " max " << c.maxDistance;
    }
}

// The ray starts at the centre of a sphere of radius 5. Counting the way out would give a hit at
// 5, nearer than the box face at 9, so the box is the answer only if the enclosing sphere is
// passed over.
TEST(PhysicsRaycast, RaysStartingInsideAShapeLeaveItAlone) {
    World world(1);
    auto* around = Spawn<SphereCollider>(world, "around", {0, 0, 0}, 5.0f);
    auto* beyond = Spawn<BoxCollider>(world, "beyond", {10, 0, 0}, Vector3{2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast(Ray({0, 0, 0}, {1, 0, 0}), kFar, -1, hit));
    EXPECT_EQ(hit.collider, beyond);
    (void)around;
}

TEST(PhysicsRaycast, PrismIsHitOnItsTopItsWallsAndNotThroughItsNotch) {
    World world(1);
    // Outline points are x and z. The notch is the missing corner at x 4 to 6, z 8 to 10, and the
    // object's height of 1 lifts the slab to y 1 to 3.
    auto* state = Spawn<PolygonPrismCollider>(
        world, "state", {0, 1, 0}, std::vector<Vector2>{{0, 0}, {6, 0}, {6, 8}, {4, 8}, {4, 10}, {0, 10}},
        0.0f, 2.0f);
    struct Case {
        const char* name;
        Ray ray;
        bool hits;
        Vector3 point, normal;
    } cases[] = {
        {"camera ray onto the top", Ray({3, 20, -10}, Vector3{0, -17, 15}), true, {3, 3, 5}, {0, 1, 0}},
        {"straight down into the notch", Ray({5, 20, 9}, {0, -1, 0}), false, {}, {}},
        {"straight down beside the notch", Ray({3.9f, 20, 9}, {0, -1, 0}), true, {3.9f, 3, 9}, {0, 1, 0}},
        {"level into the west wall", Ray({-5, 2, 5}, {1, 0, 0}), true, {0, 2, 5}, {-1, 0, 0}},
        {"level through the notch into its inner wall",
         Ray({10, 2, 9}, {-1, 0, 0}),
         true,
         {4, 2, 9},
         {1, 0, 0}},
        {"up into the bottom", Ray({2, -5, 2}, {0, 1, 0}), true, {2, 1, 2}, {0, -1, 0}},
        {"over the top", Ray({-5, 3.5f, 5}, {1, 0, 0}), false, {}, {}},
        // Enters the column above the top at the notch's south edge, leaves it through
        // the notch, and only then sinks low enough to strike the notch's west wall.
        {"down across the notch onto its inner wall",
         Ray({7, 3.3f, 8.5f}, Vector3{-3, -1, 0}),
         true,
         {4, 2.3f, 8.5f},
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = world.physics().Raycast(c.ray, kFar, -1, hit);
        ASSERT_EQ(got, c.hits) << c.name;
        // A ray expected to miss has only empty placeholders for its point and normal.
        if (!got) continue;
        EXPECT_EQ(hit.collider, state) << c.name;
        ExpectNear(hit.point, c.point, c.name);
        ExpectNear(hit.normal, c.normal, c.name);
        // Distance is in world units even when the direction given is not of unit length. The
        // camera ray goes from (3, 20, -10) to (3, 3, 5), so it must report about 22.67, not 1.
        EXPECT_NEAR(hit.distance, (hit.point - c.ray.origin).magnitude(), 1e-3f) << c.name;
    }
}

TEST(PhysicsRaycast, CylinderAndTurnedBoxNormals) {
    World world(1);
    Spawn<CylinderCollider>(world, "cell", {0, 0, 0}, 1.0f, 2.0f);
    auto* box = Spawn<BoxCollider>(world, "box", {10, 0, 0}, Vector3{2, 2, 2});
    box->transform().SetEulerAngles({0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast(Ray({0, 10, 0.5f}, {0, -1, 0}), kFar, -1, hit));
    ExpectNear(hit.point, {0, 1, 0.5f}, "cap");
    ExpectNear(hit.normal, {0, 1, 0}, "cap normal");
    ASSERT_TRUE(world.physics().Raycast(Ray({0, 0.5f, -5}, {0, 0, 1}), kFar, -1, hit));
    ExpectNear(hit.point, {0, 0.5f, -1}, "wall");
    ExpectNear(hit.normal, {0, 0, -1}, "wall normal");
    ASSERT_TRUE(world.physics().Raycast(Ray({10, 0, -5}, {0, 0, 1}), kFar, -1, hit));
    EXPECT_EQ(hit.collider, box);
    // Turned by 45 degrees, the box points an edge at the ray. Half its diagonal is the square
    // root of 2, so the edge is met at z -1.414, about 3.586 from the start.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.0f), 1e-4f);
    // The ray strikes exactly where two faces meet and either may supply the normal, so the sign
    // of x is left open. Both faces have the same z.
    EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-4f);
}

// A board much larger than the grid cells: rays from all sorts of places must agree with
// trying every collider in turn.
TEST(PhysicsRaycast, GridWalkAgreesWithTryingEveryCollider) {
    World world(1);
    std::vector<Collider*> all;
    for (int row = 0; row < 40; ++row)
        for (int col = 0; col < 40; ++col) {
            Vector2 c = physics_test::HexLayout::Center(col, row);
            auto* cell = Spawn<CylinderCollider>(world, "cell", {c.x, 0.2f, c.y}, 1.5f, 0.4f);
            // Spreads the cells over layers 0, 1 and 2, so the mask 1 << 1 used below keeps about
            // a third of them and leaves out the units and the wall.
            cell->gameObject().SetLayer((row + col) % 3);
            all.push_back(cell);
        }
    // The balls rest on the cells: centre at 1.0 less radius 0.6 is the cells' top, 0.4.
    for (int i = 0; i < 30; ++i)
        all.push_back(Spawn<SphereCollider>(world, "unit", {i * 4.0f, 1.0f, i * 3.5f}, 0.6f));
    all.push_back(
        Spawn<BoxCollider>(world, "wall", {60, 2, 50}, Vector3{90, 4, 1}));  // longer than the grid limit
    world.Step(1.0f / 60);

    // The fixed seed makes a ray number in a failure message repeatable.
    engine::Random random(7);
    int hits = 0;
    for (int i = 0; i < 600; ++i) {
        Vector3 origin{random.Range(-40.0f, 160.0f), random.Range(-2.0f, 40.0f),
                       random.Range(-40.0f, 150.0f)};
        // Aiming at points over the board keeps enough of the rays from missing.
        Vector3 target{random.Range(0.0f, 120.0f), random.Range(-1.0f, 2.0f), random.Range(0.0f, 105.0f)};
        Vector3 dir = target - origin;
        if (i % 10 == 0) dir = {0, -1, 0};  // straight down
        if (i % 10 == 1) dir = {1, 0, 0};   // along a grid line
        Ray ray(origin, dir);
        // The cycles interlock: straight-down rays have i divisible by 10, hence by 5, and so use
        // the layer 1 mask. Rays along x have i ending in 1, so they run with no distance limit
        // and on all layers.
        float maxDistance = (i % 4 == 0) ? 30.0f : kFar;
        int mask = (i % 5 == 0) ? (1 << 1) : -1;
        RaycastHit hit;
        bool got = world.physics().Raycast(ray, maxDistance, mask, hit);

        Collider* best = nullptr;
        float bestT = maxDistance;
        for (Collider* c : all) {
            if (mask != -1 && !((mask >> c->gameObject().layer()) & 1)) continue;
            float t;
            Vector3 n;
            // bestT serves as the limit for each later shape and shrinks with every closer hit.
            // The !best test lets a first hit lying exactly at maxDistance count; after that a tie
            // keeps the earlier collider.
            if (c->RaycastShape(ray, bestT, t, n) && (!best || t < bestT)) {
                best = c;
                bestT = t;
            }
        }
        ASSERT_EQ(got, best != nullptr) << "ray " << i;
        if (!got) continue;
        ++hits;
        // Only the distance is compared, not the collider, since two shapes struck equally far
        // away may be reported in either order.
        EXPECT_NEAR(hit.distance, bestT, 1e-4f) << "ray " << i;
    }
    // Guards against the two searches agreeing merely because nearly every ray missed.
    EXPECT_GT(hits, 200);
}

// The ball b and the box c both come within 2.5 of the origin (3 - 0.5), so radius 2.6 finds them
// and 2.4 does not. The trigger c is found like the solids.
TEST(PhysicsOverlapSphere, FindsTouchingCollidersInIdOrderWithinTheMask) {
    World world(1);
    auto* a = Spawn<CylinderCollider>(world, "a", {0, 0, 0}, 1.0f, 0.4f);
    auto* b = Spawn<SphereCollider>(world, "b", {3, 0, 0}, 0.5f);
    auto* c = Spawn<BoxCollider>(world, "c", {-3, 0, 0}, Vector3{1, 1, 1});
    auto* d = Spawn<SphereCollider>(world, "d", {0, 0, 20}, 0.5f);
    c->SetTrigger(true);
    b->gameObject().SetLayer(2);
    EXPECT_EQ(world.physics().OverlapSphere({0, 0, 0}, 2.6f), (std::vector<Collider*>{a, b, c}));
    EXPECT_EQ(world.physics().OverlapSphere({0, 0, 0}, 2.6f, ~(1 << 2)), (std::vector<Collider*>{a, c}));
    EXPECT_EQ(world.physics().OverlapSphere({0, 0, 0}, 2.4f), (std::vector<Collider*>{a}));
    EXPECT_EQ(world.physics().OverlapSphere({0, 0, 20}, 0.1f), (std::vector<Collider*>{d}));
    // Deactivating the object hides its collider from the very next query, without a step.
    d->gameObject().SetActive(false);
    EXPECT_TRUE(world.physics().OverlapSphere({0, 0, 20}, 0.1f).empty());
}

TEST(PhysicsQueries, SeeMovesAfterTheNextPassOrAnExplicitSync) {
    World world(1);
    auto* unit = Spawn<SphereCollider>(world, "unit", {0, 0, 0}, 0.5f);
    RaycastHit hit;
    // Looks straight down the column at x. Each call writes to the shared hit, so read it before
    // calling again.
    const auto down = [&](float x) {
        return world.physics().Raycast(Ray({x, 10, 0}, {0, -1, 0}), kFar, engine::PhysicsWorld::kAllLayers,
                                       hit);
    };
    ASSERT_TRUE(down(0));
    EXPECT_EQ(hit.collider, unit);
    unit->transform().SetPosition({20, 0, 0});
    EXPECT_TRUE(down(0));  // as of the last pass
    world.physics().SyncTransforms();
    EXPECT_FALSE(down(0));
    EXPECT_TRUE(down(20));
    unit->transform().SetPosition({40, 0, 0});
    // A step brings the query data up to date just as the explicit sync did.
    world.Step(1.0f / 60);
    EXPECT_TRUE(down(40));
}

}  // namespace

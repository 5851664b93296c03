/*
 * Checks what counts as touching, first for flat outlines and then for pairs of colliders in a
 * world. The outline tests ask an Outline directly, while the pair test builds its colliders
 * through stored makers, because a case runs twice, in a new world per run, with the trigger flag
 * on one side and then on the other. Contacts are read back after a Step, since the step is what
 * records them. Many cases sit close to the boundary or inside the notch, where a bounding-box
 * answer would be wrong.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Outline.h"
#include "engine/physics/PhysicsTestKit.h"
#include "engine/physics/PolygonPrismCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {
using engine::BoxCollider;
using engine::CylinderCollider;
using engine::Outline;
using engine::PolygonPrismCollider;
using engine::Quaternion;
using engine::SphereCollider;
using engine::Vector2;
using engine::Vector3;
using engine::World;
using physics_test::Spawn;

// Utah in miniature: a 6 x 10 block with the 2 x 2 north-east corner missing.
std::vector<Vector2> Notched() {
    // Counter-clockwise, with the inward corner at (4, 8), so the gap spans 4 to 6 by 8 to 10. The
    // second coordinate becomes z once a prism stands on this outline.
    return {{0, 0}, {6, 0}, {6, 8}, {4, 8}, {4, 10}, {0, 10}};
}

TEST(PhysicsOutline, NonConvexAreaKeepsItsNotchEmpty) {
    Outline o(Notched());
    EXPECT_TRUE(o.Contains({1, 1}));
    EXPECT_TRUE(o.Contains({3, 9.5f}));
    EXPECT_TRUE(o.Contains({5, 7.5f}));
    EXPECT_FALSE(o.Contains({5, 9}));  // in the notch, inside the bounding box
    EXPECT_TRUE(o.Contains({6, 4}));   // on the border counts
    EXPECT_TRUE(o.Contains({4, 9}));
    EXPECT_FALSE(o.Contains({6.01f, 4}));

    EXPECT_FALSE(o.OverlapsCircle({5.2f, 9.2f}, 1.1f));  // 1.2 from both notch walls
    EXPECT_TRUE(o.OverlapsCircle({5.2f, 9.2f}, 1.25f));
    // The nearest edges, x = 0 and x = 6, are 3 away, so comparing edge distances with the radius
    // would say no; a centre inside the outline has to count by itself.
    EXPECT_TRUE(o.OverlapsCircle({3, 5}, 0.1f));  // wholly inside, far from every edge
    // The gap to the edge x = 6 is 7 - 6 = 1, equal to the radius, so an exact touch counts and
    // 0.99 falls short.
    EXPECT_TRUE(o.OverlapsCircle({7, 4}, 1.0f));  // touching from outside
    EXPECT_FALSE(o.OverlapsCircle({7, 4}, 0.99f));
}

TEST(PhysicsOutline, OutlinesMeetByCrossingOrNesting) {
    Outline notched(Notched());
    // The last argument is half the side: 0.8 around (5.1, 9.1) spans 4.3 to 5.9 by 8.3 to 9.9 and
    // clears both notch walls, while 1.2 starts at x = 3.9 and cuts through the wall at x = 4.
    auto square = [](float x, float z, float half) {
        return Outline(
            {{x - half, z - half}, {x + half, z - half}, {x + half, z + half}, {x - half, z + half}});
    };
    EXPECT_TRUE(notched.Overlaps(square(3, 5, 0.5f)));         // nested, no edge crosses
    // The big square spans -17 to 23 in x and swallows the notched outline whole, so nesting has
    // to be looked for in both directions.
    EXPECT_TRUE(square(3, 5, 20).Overlaps(notched));           // the other way round
    EXPECT_FALSE(notched.Overlaps(square(5.1f, 9.1f, 0.8f)));  // sits in the notch
    EXPECT_TRUE(notched.Overlaps(square(5.1f, 9.1f, 1.2f)));
    EXPECT_FALSE(notched.Overlaps(Outline{}));
}

TEST(PhysicsOutline, ConvexHullDropsInnerAndCollinearPoints) {
    // Of the seven inputs, (1, 0) lies on an edge, (1, 1) lies inside and (0, 2) comes twice,
    // which leaves the four corners of the square.
    Outline hull = Outline::ConvexHull({{0, 0}, {2, 0}, {1, 0}, {2, 2}, {0, 2}, {1, 1}, {0, 2}});
    EXPECT_EQ(hull.points().size(), 4u);
    EXPECT_TRUE(hull.Contains({1, 1}));
}

// One collider of a pair: how to build it in a world.
using Maker = std::function<engine::Collider*(World&)>;

Maker Sphere(Vector3 at, float r) {
    // Captured by value, because the maker runs long after these parameters are gone, and more
    // than once.
    return [=](World& w) { return Spawn<SphereCollider>(w, "sphere", at, r); };
}
Maker Box(Vector3 at, Vector3 size, Vector3 euler = {}) {
    return [=](World& w) {
        auto* c = Spawn<BoxCollider>(w, "box", at, size);
        c->transform().SetEulerAngles(euler);
        return c;
    };
}
// Takes a ready rotation for poses composed of two turns, such as the tilted ridges, where the
// order of the multiplication matters.
Maker Box(Vector3 at, Vector3 size, Quaternion rotation) {
    return [=](World& w) {
        auto* c = Spawn<BoxCollider>(w, "box", at, size);
        c->transform().SetRotation(rotation);
        return c;
    };
}
Maker Cylinder(Vector3 at, float r, float h) {
    return [=](World& w) { return Spawn<CylinderCollider>(w, "cylinder", at, r, h); };
}
// The notched outline standing on y = 0, two units tall.
Maker Prism(Vector3 at, float yaw = 0, Vector3 scale = Vector3::one(),
            std::vector<Vector2> outline = Notched()) {
    return [=](World& w) {
        // The outline is copied into the maker, so a later run in another world builds the same
        // prism again.
        auto* c = Spawn<PolygonPrismCollider>(w, "prism", at, outline, 0.0f, 2.0f);
        c->transform().SetEulerAngles({0, yaw, 0});
        c->transform().SetLocalScale(scale);
        return c;
    };
}

// Turned corners reach half the side times 1.414. A 2-unit box at x = 2.3 turned by 45 degrees
// reaches back to 2.3 - 1.414 = 0.886, past the other box's face at 1; from 2.5 it stops at 1.086.
// Rounded corners work by distance: a sphere at (1.75, 1.75) is 0.75 * 1.414 = 1.06 from the box
// corner (1, 1), beyond its radius of 1 although the bounding boxes overlap.
TEST(PhysicsOverlap, EveryShapePairTouchesOnlyWhenTheShapesDo) {
    // Applied to both boxes and to the offset between them, so the pair keeps its relative pose
    // but lies off the world axes. Each ridge reaches 1.414, so they part beyond 2.828: 2.8
    // touches and 2.9 does not.
    const Quaternion tilt = Quaternion::Euler(0, 0, 30);
    // The sloping plank falls by 0.577 per unit of x. Centred at x = 0, its underside is at about
    // 0.81 above the rim at x = 1, below the cylinder's top at 1; shifted to x = 0.5 it passes at
    // about 1.10 and misses.
    struct Case {
        const char* name;
        // Makers rather than colliders, since a collider belongs to the world it was spawned in
        // and the loop below makes a new world for each run.
        Maker a, b;
        bool touching;
    } cases[] = {
        {"spheres just touching", Sphere({0, 0, 0}, 1), Sphere({1.99f, 0, 0}, 1), true},
        {"spheres just apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},

        {"sphere on a box face", Sphere({1.9f, 0, 0}, 1), Box({0, 0, 0}, {2, 2, 2}), true},
        {"sphere off a box corner", Sphere({1.75f, 1.75f, 0}, 1), Box({0, 0, 0}, {2, 2, 2}), false},
        {"sphere on a turned box's corner", Sphere({1.8f, 0, 0}, 0.5f), Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}),
         true},
        {"sphere off an unturned box", Sphere({1.8f, 0, 0}, 0.5f), Box({0, 0, 0}, {2, 2, 2}), false},

        {"sphere at a cylinder's wall", Sphere({1.4f, 0, 0}, 0.5f), Cylinder({0, 0, 0}, 1, 2), true},
        {"sphere off a cylinder's rim", Sphere({1.4f, 1.4f, 0}, 0.5f), Cylinder({0, 0, 0}, 1, 2), false},
        {"sphere on a cylinder's top", Sphere({0, 1.45f, 0}, 0.5f), Cylinder({0, 0, 0}, 1, 2), true},

        {"sphere in a prism's notch", Sphere({5.2f, 1, 9.2f}, 1.1f), Prism({0, 0, 0}), false},
        {"sphere reaching a notch wall", Sphere({5.2f, 1, 9.2f}, 1.25f), Prism({0, 0, 0}), true},
        {"sphere over a prism's top", Sphere({3, 2.4f, 5}, 0.5f), Prism({0, 0, 0}), true},
        {"sphere off a prism's top edge", Sphere({6.4f, 2.4f, 4}, 0.5f), Prism({0, 0, 0}), false},

        {"turned box corner into a box", Box({2.3f, 0, 0}, {2, 2, 2}, {0, 45, 0}), Box({0, 0, 0}, {2, 2, 2}),
         true},
        {"turned box corner short of a box", Box({2.5f, 0, 0}, {2, 2, 2}, {0, 45, 0}),
         Box({0, 0, 0}, {2, 2, 2}), false},
        // Two ridges crossing at right angles: only an edge-by-edge axis can part them.
        {"crossed ridges touching", Box({0, 0, 0}, {2, 2, 2}, tilt * Quaternion::Euler(0, 0, 45)),
         Box(tilt * Vector3{0, 2.8f, 0}, {2, 2, 2}, tilt * Quaternion::Euler(45, 0, 0)), true},
        {"crossed ridges apart", Box({0, 0, 0}, {2, 2, 2}, tilt * Quaternion::Euler(0, 0, 45)),
         Box(tilt * Vector3{0, 2.9f, 0}, {2, 2, 2}, tilt * Quaternion::Euler(45, 0, 0)), false},

        {"turned box corner into a cylinder", Box({1.6f, 0, 0}, {1, 1, 1}, {0, 45, 0}),
         Cylinder({0, 0, 0}, 1, 2), true},
        {"box face short of a cylinder", Box({1.6f, 0, 0}, {1, 1, 1}), Cylinder({0, 0, 0}, 1, 2), false},
        {"sloping plank dipping onto a cylinder", Box({0, 1.5f, 0}, {4, 0.2f, 0.2f}, {0, 0, -30}),
         Cylinder({0, 0, 0}, 1, 2), true},
        {"sloping plank dipping beside a cylinder", Box({0.5f, 1.5f, 0}, {4, 0.2f, 0.2f}, {0, 0, -30}),
         Cylinder({0, 0, 0}, 1, 2), false},

        {"box in a prism's notch", Box({5.1f, 1, 9.1f}, {1.6f, 1, 1.6f}), Prism({0, 0, 0}), false},
        {"box across a notch wall", Box({5.1f, 1, 9.1f}, {1.6f, 1, 1.6f}, {0, 45, 0}), Prism({0, 0, 0}),
         true},
        {"box above a prism", Box({3, 2.6f, 5}, {1, 1, 1}), Prism({0, 0, 0}), false},
        {"box inside a prism", Box({3, 1, 5}, {1, 1, 1}), Prism({0, 0, 0}), true},

        {"cylinders just touching", Cylinder({0, 0, 0}, 1, 2), Cylinder({1.99f, 0, 0}, 1, 2), true},
        {"cylinders just apart", Cylinder({0, 0, 0}, 1, 2), Cylinder({2.01f, 0, 0}, 1, 2), false},
        {"cylinders stacked with a gap", Cylinder({0, 0, 0}, 1, 2), Cylinder({0, 2.01f, 0}, 1, 2), false},
        {"cylinders stacked touching", Cylinder({0, 0, 0}, 1, 2), Cylinder({0, 2, 0}, 1, 2), true},

        {"hex cell in a prism's notch", Cylinder({5.2f, 0, 9.2f}, 1.1f, 0.4f), Prism({0, 0, 0}), false},
        {"hex cell reaching a notch wall", Cylinder({5.2f, 0, 9.2f}, 1.25f, 0.4f), Prism({0, 0, 0}), true},
        {"hex cell deep inside a prism", Cylinder({3, 0, 5}, 0.5f, 0.4f), Prism({0, 0, 0}), true},
        {"hex cell under a raised prism", Cylinder({3, 0, 5}, 0.5f, 0.4f), Prism({0, 0.5f, 0}), false},

        {"prism inside a larger prism", Prism({0, 0, 0}), Prism({-2, 0, -2}, 0, {3, 1, 3}), true},
        {"prism turned into the notch", Prism({0, 0, 0}),
         Prism({5, 0, 9}, 0, Vector3::one(), {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}),
         false},
        {"prism corner poking a notch wall", Prism({0, 0, 0}),
         Prism({5, 0, 9}, 45, {1.6f, 1, 1.6f}, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}),
         true},

        // The outline turns and scales with its transform: yaw 90 maps local +x to world -z.
        {"turned prism covers where it should", Sphere({5, 1, -3}, 0.2f), Prism({0, 0, 0}, 90), true},
        {"turned prism leaves its old place", Sphere({3, 1, 5}, 0.2f), Prism({0, 0, 0}, 90), false},
        {"scaled prism reaches further", Sphere({11, 1, 15}, 0.2f), Prism({0, 0, 0}, 0, {2, 1, 2}), true},
        {"scaled prism's notch grows too", Sphere({10.4f, 1, 18.4f}, 0.3f), Prism({0, 0, 0}, 0, {2, 1, 2}),
         false},
    };
    for (const Case& c : cases) {
        // Whichever of the two carries the trigger flag, the answer must be the same.
        for (bool swap : {false, true}) {
            // A new world keeps contacts and colliders of earlier runs out of this one.
            World world(1);
            engine::Collider* a = c.a(world);
            engine::Collider* b = c.b(world);
            (swap ? a : b)->SetTrigger(true);
            world.Step(1.0f / 60);
            // Reads the contact recorded by the step, while the next check computes the overlap
            // directly with the arguments reversed, so the two routes and both orders have to
            // agree.
            EXPECT_EQ(world.physics().AreTouching(*a, *b), c.touching)
                << c.name << (swap ? " (a is the trigger)" : "");
            EXPECT_EQ(engine::Collider::Overlap(*b, *a), c.touching) << c.name << " reversed";
        }
    }
}

// The cell stays upright under its tipped parent, so its top is flat at 0.2. The probe on top
// reaches down to 0.15 and touches; the other two stop at 0.4 and stay clear.
TEST(PhysicsOverlap, UprightShapesIgnoreTiltButFollowTheirParents) {
    World world(1);
    auto* root = world.CreateObject("map");
    root->transform().SetPosition({100, 0, 0});
    root->transform().SetEulerAngles({30, 0, 0});  // a tipped cell would rise to 0.67 on one side
    auto* cell = world.CreateObject("cell", &root->transform())->AddComponent<CylinderCollider>(1.0f, 0.4f);
    auto* onTop = Spawn<SphereCollider>(world, "on top", {100, 0.25f, 0}, 0.1f);
    // Probes stand on both sides because a tipped cell would rise on one and sink on the other, by
    // about 0.52 at a distance of 0.9.
    auto* north = Spawn<SphereCollider>(world, "north", {100, 0.5f, 0.9f}, 0.1f);
    auto* south = Spawn<SphereCollider>(world, "south", {100, 0.5f, -0.9f}, 0.1f);
    // The cell is solid, so without the flag on the probes no contact would be recorded for any of
    // them.
    for (auto* probe : {onTop, north, south}) probe->SetTrigger(true);
    world.Step(1.0f / 60);
    EXPECT_TRUE(world.physics().AreTouching(*cell, *onTop));
    EXPECT_FALSE(world.physics().AreTouching(*cell, *north));
    EXPECT_FALSE(world.physics().AreTouching(*cell, *south));
    // Moving the parent moves the cell.
    root->transform().SetPosition({100, 0, 5});
    // The cell has gone to z = 5 with its parent while the probe stayed at z = 0, so the old
    // contact must be dropped.
    world.Step(1.0f / 60);
    EXPECT_FALSE(world.physics().AreTouching(*cell, *onTop));
    onTop->transform().SetPosition({100, 0.25f, 5});
    world.Step(1.0f / 60);
    EXPECT_TRUE(world.physics().AreTouching(*cell, *onTop));
}

}  // namespace

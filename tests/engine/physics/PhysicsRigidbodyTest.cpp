/*
 * Checks the velocities that explosions give to rigid bodies and the motion that gravity gives
 * them over time. The explosion test reads velocity straight after the call and never steps the
 * world, while the gravity test advances one simulated second and compares positions.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestKit.h"
#include "engine/physics/Rigidbody.h"

namespace {
using engine::Rigidbody;
using engine::Vector3;
using engine::World;
using physics_test::Spawn;

// The speed gained is force * (1 - distance / radius) / mass, directed away from the blast: at
// distance 1 of 10, 10 * 0.9 = 9. At the centre there is no direction to normalise, so up is the
// expected answer.
TEST(PhysicsRigidbody, ExplosionPushesPiecesAwayFadingWithDistance) {
    World world(1);
    struct Case {
        Vector3 at;
        Vector3 expected;
    } cases[] = {
        {{1, 0, 0}, {9, 0, 0}},    // a tenth of the radius out: 90% of the force
        {{0, 0, -5}, {0, 0, -5}},  // halfway: half
        {{0, 12, 0}, {0, 0, 0}},   // beyond the radius: untouched
        {{0, 0, 0}, {0, 10, 0}},   // right on the blast: straight up
    };
    for (const Case& c : cases) {
        auto* body = Spawn<Rigidbody>(world, "piece", c.at);
        body->AddExplosionForce(10, {0, 0, 0}, 10);
        Vector3 v = body->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    }
    auto* heavy = Spawn<Rigidbody>(world, "heavy", {1, 0, 0});
    heavy->SetMass(3);
    heavy->AddExplosionForce(30, {0, 0, 0}, 0);  // no radius: no fade
    // Mass divides the push: 30 / 3 = 10.
    EXPECT_NEAR(heavy->velocity().x, 10.0f, 1e-4f);
    auto* lifted = Spawn<Rigidbody>(world, "lifted", {1, 0, 0});
    lifted->AddExplosionForce(10, {0, 0, 0}, 0, 1);  // centre taken one unit lower
    // With the centre at (0, -1, 0) the body lies along (1, 1, 0), so both components must match.
    EXPECT_NEAR(lifted->velocity().x, lifted->velocity().y, 1e-4f);
}

TEST(PhysicsRigidbody, FallsUnderGravityUnlessKinematicOrDisabled) {
    World world(1);
    world.physics().SetGravity({0, -10, 0});
    auto* falling = Spawn<Rigidbody>(world, "falling", {0, 100, 0});
    falling->SetVelocity({2, 0, 0});
    auto* pinned = Spawn<Rigidbody>(world, "pinned", {0, 100, 0});
    pinned->SetKinematic(true);
    pinned->SetVelocity({2, 0, 0});
    auto* off = Spawn<Rigidbody>(world, "off", {0, 100, 0});
    off->SetEnabled(false);
    world.Advance(1.0, 0.1f);
    Vector3 p = falling->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);
    // Velocity is updated before position, so the drop is 0.1 * (1 + 2 + ... + 10) = 5.5; moving
    // first would give 4.5.
    EXPECT_NEAR(p.y, 100 - 5.5f, 1e-2f);  // ten steps of semi-implicit Euler
    EXPECT_NEAR(falling->velocity().y, -10.0f, 1e-3f);
    // Exact comparison, since a kinematic or disabled body must not be moved at all, even with a
    // velocity set.
    EXPECT_EQ(pinned->transform().position(), (Vector3{0, 100, 0}));
    EXPECT_EQ(off->transform().position(), (Vector3{0, 100, 0}));
}

}  // namespace

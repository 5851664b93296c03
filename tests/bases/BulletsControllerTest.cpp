/*
 * Fires shots through the static ShootBulletAction channel and watches what the controller does
 * with its pooled bullet objects, with a new UnitsWorld per test. A raised shot activates an idle
 * bullet at the start point, tints it for the side that fired and has it at the target once the
 * flight time is over, where it goes inactive before the shot's callback runs. Simulated time
 * moves here through Step and Advance, so an arrival can be pinned to a single frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bases/BulletObject.h"
#include "bases/BulletsController.h"
#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "units/UnitsWorld.h"

namespace {
using game::BulletObject;
using game::BulletsController;
using game::GroupingType;
using units_test::UnitsWorld;

TEST(BulletsController, StartsWithOneBulletMoreThanItsPoolSettingAllIdle) {
    UnitsWorld m;
    ASSERT_EQ(m.bullets->bullets.size(), 31u);
    for (BulletObject* bullet : m.bullets->bullets) {
        EXPECT_FALSE(bullet->gameObject().activeSelf());
        EXPECT_EQ(bullet->transform().parent(), &m.bullets->transform());
    }
}

TEST(BulletsController, AShotArrivesAfterItsFlightTimeThenCallsBackOnceWithTheBulletPutAway) {
    UnitsWorld m;
    int calls = 0;
    bool bulletAwayAtCall = false;
    BulletObject* first = m.bullets->bullets.front();
    BulletsController::ShootBulletAction.Raise({0, 4, 0}, {6, 1, 3}, 0.5f, GroupingType::EnemyGroup_01, [&] {
        ++calls;
        bulletAwayAtCall = !first->gameObject().activeSelf();
    });
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().position(), engine::Vector3(0, 4, 0));
    EXPECT_EQ(first->_particleSystemRenderer->material().GetColor("_TintColor"),
              units_test::kEnemy1Stickmans);
    // Stops one frame short of the 0.5 s flight, when the callback must still be waiting; the
    // single Step that follows completes the flight and has to bring it.
    m.Advance(0.5 - units_test::kFrame);
    EXPECT_EQ(calls, 0);
    m.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(bulletAwayAtCall);
    EXPECT_EQ(first->transform().position(), engine::Vector3(6, 1, 3));
    m.Advance(1.0);
    EXPECT_EQ(calls, 1);
}

TEST(BulletsController, TheThirtySecondBulletInFlightGrowsThePoolForGood) {
    UnitsWorld m;
    int arrived = 0;
    // The pool starts with 31 bullets, so the first 31 shots use them up and the 32nd finds none
    // idle, which brings the size to 32.
    for (int i = 0; i < 32; ++i)
        BulletsController::ShootBulletAction.Raise({0, 0, 0}, {1, 0, 0}, 0.5f, GroupingType::Union,
                                                   [&] { ++arrived; });
    ASSERT_EQ(m.bullets->bullets.size(), 32u);
    for (BulletObject* bullet : m.bullets->bullets) EXPECT_TRUE(bullet->gameObject().activeSelf());
    m.Advance(0.6);
    EXPECT_EQ(arrived, 32);
    ASSERT_EQ(m.bullets->bullets.size(), 32u);
    for (BulletObject* bullet : m.bullets->bullets) EXPECT_FALSE(bullet->gameObject().activeSelf());
    // A later shot reuses the first idle bullet instead of growing the pool again.
    BulletsController::ShootBulletAction.Raise({0, 0, 0}, {1, 0, 0}, 0.5f, GroupingType::Union, nullptr);
    EXPECT_EQ(m.bullets->bullets.size(), 32u);
    EXPECT_TRUE(m.bullets->bullets.front()->gameObject().activeSelf());
    m.Advance(0.6);  // a shot without a callback just lands
    EXPECT_FALSE(m.bullets->bullets.front()->gameObject().activeSelf());
}

}  // namespace

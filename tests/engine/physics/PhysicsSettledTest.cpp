// Movers among a board that has settled: the pairs the contact pass holds must be exactly
// the pairs that overlap, however the movers wander and whatever settles, wakes, comes or
// goes next to them, while a mover that stays in its box does not look its neighbours up
// again and a steady frame allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/AllocationCounter.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsTestKit.h"
#include "engine/physics/SphereCollider.h"

namespace {
using engine::Collider;
using engine::CylinderCollider;
using engine::PhysicsWorld;
using engine::SphereCollider;
using engine::Vector3;
using engine::World;
using physics_test::HexLayout;
using physics_test::Recorder;
using physics_test::RecorderOf;
using physics_test::Spawn;

constexpr int kSettle = PhysicsWorld::kSettlePasses;

struct PhysicsSettled : ::testing::Test {
    World world{1};
    std::vector<Collider*> cells;

    PhysicsWorld& physics() { return world.physics(); }
    // The game's board: trigger cylinders on the hex layout.
    void Board(int cols, int rows) {
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col) {
                engine::Vector2 c = HexLayout::Center(col, row);
                cells.push_back(AddCell({c.x, 0, c.y}));
            }
    }
    Collider* AddCell(Vector3 at) {
        auto* cell = Spawn<CylinderCollider>(world, "cell", at, 1.5f, 1.0f);
        cell->SetTrigger(true);
        return cell;
    }
    void Passes(int n) {
        for (int i = 0; i < n; ++i) physics().UpdateContacts();
    }
    // Every pair of a mover with a cell is held exactly when the two shapes overlap.
    void ExpectExact(const std::vector<Collider*>& movers, int pass) {
        for (Collider* m : movers)
            for (Collider* c : cells) {
                if (!c->isActiveAndEnabled()) continue;
                ASSERT_EQ(physics().AreTouching(*m, *c), Collider::Overlap(*m, *c))
                    << "pass " << pass << ", " << m->gameObject().name() << " at "
                    << m->transform().position().x << ", " << m->transform().position().z
                    << " and the cell at " << c->transform().position().x << ", "
                    << c->transform().position().z;
            }
    }
};

TEST_F(PhysicsSettled, MoversTouchExactlyTheSettledCellsTheyOverlapWhateverChangesAroundThem) {
    Board(12, 10);
    Passes(kSettle + 1);
    // A unit's solid notice volume and trigger body, and a small trigger ball, at speeds
    // from a crawl (inside their boxes for many passes) to more than a cell a pass.
    auto* notice = Spawn<CylinderCollider>(world, "notice", {4, 0, 4}, 3.2f, 2.4f);
    auto* body = Spawn<CylinderCollider>(world, "body", {20, 0, 6}, 0.45f, 1.9f);
    body->SetTrigger(true);
    auto* ball = Spawn<SphereCollider>(world, "ball", {10, 0, 20}, 0.5f);
    ball->SetTrigger(true);
    std::vector<Collider*> movers{notice, body, ball};
    const float speeds[] = {0.03f, 0.4f, 5.0f};
    std::vector<long> enters(movers.size(), 0);
    for (size_t i = 0; i < movers.size(); ++i)
        RecorderOf(movers[i])->onEnter = [&enters, i](Collider& other) {
            if (other.gameObject().name() == "cell") ++enters[i];
        };
    std::vector<long> expected(movers.size(), 0);
    std::vector<std::vector<bool>> touching(movers.size(), std::vector<bool>(cells.size() + 8, false));
    Collider* lifted = nullptr;
    Collider* off = nullptr;
    for (int pass = 1; pass <= 600; ++pass) {
        for (size_t i = 0; i < movers.size(); ++i) {
            float t = static_cast<float>(pass) * speeds[i] / 10.0f;
            Vector3 p{18 + 14 * std::sin(t + static_cast<float>(i)), 0.2f, 13 + 10 * std::sin(1.7f * t)};
            movers[i]->transform().SetPosition(p);
        }
        // The board changes under the movers now and then: a cell is lifted and put back
        // (waking and settling again), one is switched off and on, one is added.
        if (pass % 97 == 0) {
            lifted = cells[static_cast<size_t>(pass) % cells.size()];
            lifted->transform().SetPosition(lifted->transform().position() + Vector3{0, 0.5f, 0});
        }
        if (pass % 97 == 20 && lifted)
            lifted->transform().SetPosition(lifted->transform().position() - Vector3{0, 0.5f, 0});
        if (pass % 131 == 0) {
            off = cells[static_cast<size_t>(pass * 7) % cells.size()];
            off->SetEnabled(false);
        }
        if (pass % 131 == 40 && off) off->SetEnabled(true);
        if (pass % 150 == 0)
            cells.push_back(AddCell(movers[pass / 150 % 3]->transform().position() + Vector3{2, 0, 0}));
        physics().UpdateContacts();
        ExpectExact(movers, pass);
        for (size_t i = 0; i < movers.size(); ++i)
            for (size_t k = 0; k < cells.size(); ++k) {
                bool now = physics().AreTouching(*movers[i], *cells[k]);
                if (now && !touching[i][k]) ++expected[i];
                touching[i][k] = now;
            }
    }
    EXPECT_EQ(enters, expected);
    EXPECT_GT(expected[0], 20);
}

TEST_F(PhysicsSettled, AMoverInsideItsBoxSkipsTheSearchYetMeetsACellThatSettledBesideIt) {
    Collider* far = AddCell({-20, 0, 0});
    cells.push_back(far);
    auto* mover = Spawn<SphereCollider>(world, "mover", {2.0f, 0, 0}, 0.25f);
    Recorder* hears = RecorderOf(mover);
    // It jitters in place, so it never settles nor leaves its box.
    auto jitter = [&](int pass) { mover->transform().SetPosition({2.0f + (pass & 1) * 0.001f, 0, 0}); };
    int pass = 0;
    for (; pass < 5; ++pass) {
        jitter(pass);
        physics().UpdateContacts();
    }
    // A cell arrives a quarter of a unit away, inside the mover's box but not touching,
    // and settles there.
    Collider* beside = AddCell({4.0f, 0, 0});
    cells.push_back(beside);
    for (int i = 0; i <= kSettle; ++i, ++pass) {
        jitter(pass);
        physics().UpdateContacts();
    }
    EXPECT_TRUE(hears->entered.empty());
    // Now it creeps over: it stays in its box the whole way, so it looks its neighbours up
    // at most once (the list the settling cell spoiled), and enters on the pass it touches.
    int searches = 0;
    for (int step = 1; step <= 200 && hears->entered.empty(); ++step) {
        mover->transform().SetPosition({2.0f + 0.002f * static_cast<float>(step), 0, 0});
        physics().UpdateContacts();
        searches += physics().lastPass().searches;
        ASSERT_EQ(physics().AreTouching(*mover, *beside), Collider::Overlap(*mover, *beside))
            << "step " << step;
    }
    EXPECT_EQ(hears->entered, (std::vector<Collider*>{beside}));
    EXPECT_LE(searches, 1);
}

TEST_F(PhysicsSettled, AMoverThatSettledAndWakesSeesWhatSettledMeanwhile) {
    auto* mover = Spawn<SphereCollider>(world, "mover", {2.0f, 0, 0}, 0.25f);
    mover->SetTrigger(true);
    Recorder* hears = RecorderOf(mover);
    Passes(kSettle + 2);  // the mover settles too
    Collider* beside = AddCell({4.0f, 0, 0});
    cells.push_back(beside);
    Passes(kSettle + 2);
    ASSERT_TRUE(hears->entered.empty());
    mover->transform().SetPosition({2.3f, 0, 0});
    physics().UpdateContacts();
    EXPECT_EQ(hears->entered, (std::vector<Collider*>{beside}));
}

TEST_F(PhysicsSettled, TriggerFlagChangesOfMoversAndSettledCellsTakeEffect) {
    // Two solids never pair; when either becomes a trigger they do, and the other way. The
    // rock is settled whenever the mover's flag changes, so the mover's list must follow.
    auto* rock = Spawn<CylinderCollider>(world, "rock", {0, 0, 0}, 1.5f, 1.0f);
    cells.push_back(rock);
    auto* mover = Spawn<SphereCollider>(world, "mover", {3.0f, 0, 0}, 0.5f);
    int pass = 0;
    // The mover sways a little inside the rock's edge each pass: it never settles, nor leaves
    // its box (so only a change of flag can make its list again).
    auto step = [&] {
        float x = 1.9f + 0.15f * std::sin(static_cast<float>(pass++) * 0.05f);
        mover->transform().SetPosition({x, 0, 0});
        physics().UpdateContacts();
        bool pairs = rock->isTrigger() || mover->isTrigger();
        ASSERT_EQ(physics().AreTouching(*mover, *rock), pairs && Collider::Overlap(*mover, *rock))
            << "pass " << pass;
    };
    auto settleRock = [&] {
        for (int i = 0; i < kSettle + 5; ++i) step();
    };
    settleRock();
    rock->SetTrigger(true);
    settleRock();
    rock->SetTrigger(false);
    settleRock();
    mover->SetTrigger(true);
    settleRock();
    mover->SetTrigger(false);
    settleRock();
    EXPECT_GT(pass, 5 * kSettle);
}

TEST_F(PhysicsSettled, SteadyFramesOfMoversAmongSettledCellsAllocateNothing) {
    Board(10, 8);
    std::vector<engine::Transform*> movers;
    for (int i = 0; i < 12; ++i) {
        auto* m = Spawn<CylinderCollider>(world, "notice", {0, 0, 0}, 3.2f, 2.4f);
        auto* b = Spawn<CylinderCollider>(world, "body", {0, 0, 0}, 0.45f, 1.9f);
        b->SetTrigger(true);
        movers.push_back(&m->transform());
        movers.push_back(&b->transform());
    }
    // Back and forth over the board on a loop of 120 passes, so that after one loop every
    // list has held as much as it ever will.
    auto frame = [&](int pass) {
        for (size_t i = 0; i < movers.size(); ++i) {
            float t = static_cast<float>(pass % 120) / 120.0f * 6.2831853f + static_cast<float>(i / 2);
            movers[i]->SetPosition({14 + 12 * std::sin(t), 0.2f, 10 + 8 * std::cos(t)});
        }
        physics().UpdateContacts();
    };
    int pass = 0;
    for (; pass < kSettle + 240; ++pass) frame(pass);
    long enters = 0;
    long allocations = alloc_test::AllocationsIn([&] {
        for (int end = pass + 240; pass < end; ++pass) {
            frame(pass);
            enters += physics().lastPass().enters;
        }
    });
    EXPECT_GT(enters, 100);
    EXPECT_EQ(allocations, 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsTestKit.h"
#include "engine/physics/PolygonPrismCollider.h"

namespace {
using engine::Collider;
using engine::CylinderCollider;
using engine::PolygonPrismCollider;
using engine::Vector2;
using engine::World;
using physics_test::HexLayout;
using physics_test::Recorder;
using physics_test::RecorderOf;

constexpr int kSide = 20;
constexpr float kCellHeight = 0.4f;

// Reference answer worked out on its own, in doubles: does the disc touch the outline?
// Also reports how close the call was, so the test can insist on clear-cut cells.
bool DiscTouchesOutline(const std::vector<Vector2>& outline, double cx, double cz, double r, double& margin) {
    bool inside = false;
    double nearest = std::numeric_limits<double>::infinity();
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        double ax = outline[i].x, az = outline[i].y;
        double bx = outline[(i + 1) % n].x, bz = outline[(i + 1) % n].y;
        if ((az > cz) != (bz > cz) && cx < ax + (cz - az) * (bx - ax) / (bz - az)) inside = !inside;
        double ex = bx - ax, ez = bz - az;
        double t = std::clamp(((cx - ax) * ex + (cz - az) * ez) / (ex * ex + ez * ez), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(cx - ax - ex * t, cz - az - ez * t));
    }
    margin = inside ? std::numeric_limits<double>::infinity() : std::fabs(nearest - r);
    if (inside) margin = std::min(margin, nearest + r);  // clear of the border either way
    return inside || nearest <= r;
}

struct Board {
    World world{1};
    std::vector<CylinderCollider*> cells;
    std::map<Collider*, int> index;
    Board() {
        for (int row = 0; row < kSide; ++row)
            for (int col = 0; col < kSide; ++col) {
                Vector2 c = HexLayout::Center(col, row);
                auto* o = world.CreateObject("cell");
                o->transform().SetPosition({c.x, kCellHeight / 2, c.y});
                auto* cyl = o->AddComponent<CylinderCollider>(HexLayout::kOuterRadius, kCellHeight);
                index[cyl] = static_cast<int>(cells.size());
                cells.push_back(cyl);
                RecorderOf(cyl);
            }
    }
};

// The level's state shape sinks through the hex board; every cell it touches must hear
// of it exactly once, in the frame the slab reaches the board, and no other cell may.
TEST(PhysicsPrismGrid, SinkingStateTouchesExactlyTheCellsItsOutlineCovers) {
    for (float yaw : {0.0f, 17.0f}) {
        Board board;
        // Utah over the middle of the board: 44 x 44 units, the bite out of its north-east.
        auto outline = physics_test::UtahOutline({8, 3}, {44, 44});
        ASSERT_GE(outline.size(), 90u);
        auto* stateObject = board.world.CreateObject("state");
        // Turned about its middle: the object sits at the middle, the outline around it.
        const Vector2 middle{30, 25};
        std::vector<Vector2> local;
        for (Vector2 p : outline) local.push_back(p - middle);
        stateObject->transform().SetPosition({middle.x, 12, middle.y});
        stateObject->transform().SetEulerAngles({0, yaw, 0});
        auto* state = stateObject->AddComponent<PolygonPrismCollider>(local, 0.0f, 1.5f);
        state->SetTrigger(true);
        Recorder* stateHears = RecorderOf(state);

        // The reference: the outline as the world places it.
        float s = std::sin(yaw * engine::Mathf::Deg2Rad), c = std::cos(yaw * engine::Mathf::Deg2Rad);
        std::vector<Vector2> placed;
        for (Vector2 p : local)
            placed.push_back({middle.x + c * p.x + s * p.y, middle.y - s * p.x + c * p.y});
        std::vector<bool> expected(board.cells.size());
        int expectedCount = 0, inBoxButOut = 0;
        Vector2 lo = placed[0], hi = placed[0];
        for (Vector2 p : placed) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        for (size_t i = 0; i < board.cells.size(); ++i) {
            engine::Vector3 p = board.cells[i]->transform().position();
            double margin;
            expected[i] = DiscTouchesOutline(placed, p.x, p.z, HexLayout::kOuterRadius, margin);
            ASSERT_GT(margin, 1e-3) << "cell " << i << " sits on the fence; move the outline";
            expectedCount += expected[i];
            if (!expected[i] && p.x > lo.x && p.x < hi.x && p.z > lo.y && p.z < hi.y) ++inBoxButOut;
        }
        ASSERT_GT(expectedCount, 100);
        ASSERT_LT(expectedCount, 400);
        ASSERT_GT(inBoxButOut, 0) << "the notch must hold cells the bounding box would wrongly include";

        long firstTouchFrame = -1;
        for (int frame = 0; frame < 80; ++frame) {
            stateObject->transform().Translate({0, -0.25f, 0});
            board.world.Step(1.0f / 60);
            float bottom = state->worldShape().yMin;
            if (firstTouchFrame < 0 && bottom <= kCellHeight)
                firstTouchFrame = board.world.time().frameCount();
        }
        ASSERT_LT(state->worldShape().yMax, 0.0f);  // sank all the way through
        for (size_t i = 0; i < board.cells.size(); ++i) {
            Recorder* r = board.cells[i]->gameObject().GetComponent<Recorder>();
            if (expected[i]) {
                ASSERT_EQ(r->frames, (std::vector<long>{firstTouchFrame})) << "cell " << i << " yaw " << yaw;
                EXPECT_EQ(r->entered[0], state);
            } else {
                ASSERT_TRUE(r->frames.empty()) << "cell " << i << " yaw " << yaw;
            }
        }
        EXPECT_EQ(static_cast<int>(stateHears->entered.size()), expectedCount);
        EXPECT_EQ(board.world.physics().contactCount(), 0u);  // all forgotten once below the board
    }
}

}  // namespace

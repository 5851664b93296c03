/*
 * Pins down the arithmetic that hex map geometry is built on: direction turns, cell dimensions,
 * terraces, walls, feature thresholds, the hash table and the points along an edge. Most expected
 * values are worked out by hand, so a changed constant or rounding rule shows up here before it
 * distorts a mesh. Exact comparison is used where results must match bit for bit, and a tolerance
 * where rounding may differ. The hash table is shared static state, so the tests that read it fill
 * it first.
 */
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "hexmap/EdgeVertices.h"
#include "hexmap/HexDirectionExtensions.h"
#include "hexmap/HexHash.h"
#include "hexmap/HexMetrics.h"

namespace {
using engine::Vector3;
using game::HexDirection;
using game::HexDirectionExtensions;
using game::HexEdgeType;
using game::HexMetrics;

TEST(HexDirection, TurningWrapsAroundTheHexagon) {
    struct Case {
        HexDirection d, opposite, previous, next, previous2, next2;
    };
    using D = HexDirection;
    // The order is clockwise from NE, and the rows at both ends exercise the wrap: Previous of NE
    // is NW, Previous2 of E is NW, and Next2 of W is NE.
    const Case cases[] = {
        {D::NE, D::SW, D::NW, D::E, D::W, D::SE}, {D::E, D::W, D::NE, D::SE, D::NW, D::SW},
        {D::SE, D::NW, D::E, D::SW, D::NE, D::W}, {D::SW, D::NE, D::SE, D::W, D::E, D::NW},
        {D::W, D::E, D::SW, D::NW, D::SE, D::NE}, {D::NW, D::SE, D::W, D::NE, D::SW, D::E},
    };
    for (const Case& c : cases) {
        int d = static_cast<int>(c.d);
        EXPECT_EQ(HexDirectionExtensions::Opposite(c.d), c.opposite) << d;
        EXPECT_EQ(HexDirectionExtensions::Previous(c.d), c.previous) << d;
        EXPECT_EQ(HexDirectionExtensions::Next(c.d), c.next) << d;
        EXPECT_EQ(HexDirectionExtensions::Previous2(c.d), c.previous2) << d;
        EXPECT_EQ(HexDirectionExtensions::Next2(c.d), c.next2) << d;
    }
}

TEST(HexMetrics, ConstantsHoldTheirSinglePrecisionValues) {
    EXPECT_FLOAT_EQ(HexMetrics::innerRadius, 1.5155444f);
    // Compared exactly on purpose: in single precision 1 - 0.8 falls one representable step below
    // 0.2, and the tolerant check on the next line would accept either value.
    EXPECT_EQ(HexMetrics::blendFactor, 1.0f - 0.8f);
    EXPECT_FLOAT_EQ(HexMetrics::blendFactor, 0.19999999f);
    EXPECT_FLOAT_EQ(HexMetrics::waterBlendFactor, 0.39999998f);
    EXPECT_FLOAT_EQ(HexMetrics::verticalTerraceStepSize, 0.33333334f);
    EXPECT_EQ(HexMetrics::terraceSteps, 5);
    EXPECT_FLOAT_EQ(HexMetrics::innerRadius * 2.0f, 3.0310888f);
    EXPECT_EQ(HexMetrics::outerRadius * 1.5f, 2.625f);
    // The first corner is repeated at the end of the array, so the last direction, NW, can read
    // its second corner without wrapping the index.
    EXPECT_EQ(HexMetrics::corners.front(), HexMetrics::corners.back());
    EXPECT_EQ(HexMetrics::GetFirstCorner(HexDirection::NE), Vector3(0, 0, 1.75f));
    EXPECT_EQ(HexMetrics::GetSecondCorner(HexDirection::NW), Vector3(0, 0, 1.75f));
}

// The shift is -4 in x and z and leaves the height alone. Because it doesn't depend on the
// position, points shared by neighbouring cells still coincide afterwards.
TEST(HexMetrics, PerturbShiftsEveryPointByTheSameAmount) {
    EXPECT_EQ(HexMetrics::Perturb({0, 0, 0}), Vector3(-4, 0, -4));
    EXPECT_EQ(HexMetrics::Perturb({10, 3, -2}), Vector3(6, 3, -6));
}

TEST(HexMetrics, EdgeTypeFollowsTheElevationDifference) {
    EXPECT_EQ(HexMetrics::GetEdgeType(2, 2), HexEdgeType::Flat);
    EXPECT_EQ(HexMetrics::GetEdgeType(2, 1), HexEdgeType::Slope);
    EXPECT_EQ(HexMetrics::GetEdgeType(1, 2), HexEdgeType::Slope);
    EXPECT_EQ(HexMetrics::GetEdgeType(0, 2), HexEdgeType::Cliff);
    // The true difference is 4294967295, which doesn't fit in an int. Wrapped to 32 bits it would
    // be 1 or -1 and pass for a slope, so the type must be found without a plain int subtraction.
    EXPECT_EQ(HexMetrics::GetEdgeType(-2147483647 - 1, 2147483647), HexEdgeType::Cliff);
}

// Each of the five steps covers a fifth of the way in x and z, but height rises by a third on
// steps 1, 3 and 5 only. With a rise of 3, step 1 reaches x = 2 and y = 1, step 2 reaches x = 4
// still at y = 1, and step 5 arrives at y = 3. Colours follow the horizontal share, so step 2
// gives 0.4.
TEST(HexMetrics, TerraceStepsClimbOnlyOnOddSteps) {
    Vector3 a{0, 0, 0}, b{10, 3, 5};
    Vector3 s1 = HexMetrics::TerraceLerp(a, b, 1);
    EXPECT_FLOAT_EQ(s1.x, 2.0f);
    EXPECT_FLOAT_EQ(s1.z, 1.0f);
    EXPECT_FLOAT_EQ(s1.y, 1.0f);
    Vector3 s2 = HexMetrics::TerraceLerp(a, b, 2);
    EXPECT_FLOAT_EQ(s2.x, 4.0f);
    EXPECT_FLOAT_EQ(s2.y, 1.0f);
    EXPECT_FLOAT_EQ(HexMetrics::TerraceLerp(a, b, 5).y, 3.0f);
    engine::Color c = HexMetrics::TerraceLerp(engine::Color{0, 0, 0, 0}, engine::Color{1, 1, 1, 1}, 2);
    EXPECT_FLOAT_EQ(c.r, 0.4f);
}

TEST(HexMetrics, WallsLeanTowardsTheLowerSide) {
    Vector3 low{0, 0, 0}, high{4, 3, 2};
    // The wall stands midway in x and z, a third of the way up from the lower side and then 1
    // down: 3 / 3 - 1 = 0. Swapping the arguments gives 3 - 2 - 1 = 0, so both orders agree on the
    // height.
    Vector3 up = HexMetrics::WallLerp(low, high);
    EXPECT_FLOAT_EQ(up.x, 2.0f);
    EXPECT_FLOAT_EQ(up.z, 1.0f);
    EXPECT_NEAR(up.y, 0.0f, 1e-6f);
    Vector3 down = HexMetrics::WallLerp(high, low);
    EXPECT_NEAR(down.y, 3.0f - 2.0f - 1.0f, 1e-5f);
    // Height is ignored: the flat difference (3, 4) has length 5, giving the direction (0.6, 0.8),
    // which is then scaled to 0.375.
    Vector3 offset = HexMetrics::WallThicknessOffset({0, 5, 0}, {3, 0, 4});
    EXPECT_FLOAT_EQ(offset.x, 0.375f * 0.6f);
    EXPECT_FLOAT_EQ(offset.y, 0.0f);
    EXPECT_FLOAT_EQ(offset.z, 0.375f * 0.8f);
}

TEST(HexMetrics, FeatureThresholdsByLevel) {
    EXPECT_EQ(HexMetrics::GetFeatureThresholds(1), (std::array<float, 3>{0.0f, 0.4f, 0.6f}));
    EXPECT_EQ(HexMetrics::GetFeatureThresholds(2), (std::array<float, 3>{0.4f, 0.6f, 0.8f}));
    // Level 7 gives three zeros instead of a set of rising thresholds.
    EXPECT_EQ(HexMetrics::GetFeatureThresholds(7), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST(HexMetrics, HashGridLeavesTheSharedGeneratorWhereItWas) {
    engine::Random shared(77);
    shared.NextU64();
    // The twin has the same seed and has made the same single draw, so it stands where the shared
    // generator stood before the table was filled. Equal seeds alone would not prove the position
    // was restored, hence the four draws compared below.
    engine::Random twin(77);
    twin.NextU64();
    HexMetrics::InitializeHashGrid(1234, shared);
    EXPECT_EQ(shared.seed(), twin.seed());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shared.NextU64(), twin.NextU64());

    ASSERT_EQ(HexMetrics::hashGrid().size(), 65536u);
    // The table is drawn from the given seed, not from the shared generator's position.
    engine::Random fresh(1234);
    game::HexHash first = game::HexHash::Create(fresh);
    EXPECT_EQ(HexMetrics::hashGrid()[0].a, first.a);
    EXPECT_EQ(HexMetrics::hashGrid()[0].e, first.e);
    for (const game::HexHash& h : HexMetrics::hashGrid()) {
        ASSERT_LT(h.a, 0.999f + 1e-7f);
        ASSERT_GE(h.e, 0.0f);
    }
}

TEST(HexMetrics, HashSamplesWrapNegativeCoordinatesIntoTheTable) {
    engine::Random random(5);
    // Filled here so that the test doesn't depend on which one ran before it.
    HexMetrics::InitializeHashGrid(99, random);
    const auto& grid = HexMetrics::hashGrid();
    // x = trunc(-1 * 0.25) = 0; x = trunc(-4.5 * 0.25) = -1 -> 255; z = trunc(1030 * 0.25) = 257 -> 1.
    EXPECT_EQ(HexMetrics::SampleHashGrid({-1, 0, 0}).a, grid[0].a);
    EXPECT_EQ(HexMetrics::SampleHashGrid({-4.5f, 0, 0}).a, grid[255].a);
    // The table is laid out in rows of 256: x = 8 * 0.25 = 2 and z wraps to row 1, so the entry is
    // 2 + 256.
    EXPECT_EQ(HexMetrics::SampleHashGrid({8, 0, 1030}).b, grid[2 + 256].b);
}

TEST(HexEdgeVertices, PointsAlongTheEdge) {
    game::EdgeVertices e({0, 0, 0}, {4, 0, 8});
    EXPECT_EQ(e.v2, Vector3(1, 0, 2));
    EXPECT_EQ(e.v3, Vector3(2, 0, 4));
    EXPECT_EQ(e.v4, Vector3(3, 0, 6));
    // The last argument is how far v2 sits from the first corner, with v4 mirrored from the other
    // end: an eighth of (4, 0, 8) is (0.5, 0, 1). The default is a quarter.
    game::EdgeVertices stepped({0, 0, 0}, {4, 0, 8}, 0.125f);
    EXPECT_EQ(stepped.v2, Vector3(0.5f, 0, 1));
    EXPECT_EQ(stepped.v4, Vector3(3.5f, 0, 7));
    // Fractions are held to the range 0 to 1: v2 at 1.5 stops at the far corner, and v4 at 1 - 1.5
    // = -0.5 stops at the near one, so the two swap ends.
    game::EdgeVertices clamped({0, 0, 0}, {4, 0, 8}, 1.5f);
    EXPECT_EQ(clamped.v2, Vector3(4, 0, 8));
    EXPECT_EQ(clamped.v4, Vector3(0, 0, 0));
    game::EdgeVertices high({0, 3, 0}, {4, 3, 8});
    // Terracing applies to all points of the edge alike: the first step climbs a third of the rise
    // of 3, so v1 and v5 both reach height 1.
    game::EdgeVertices t = game::EdgeVertices::TerraceLerp(e, high, 1);
    EXPECT_FLOAT_EQ(t.v5.y, 1.0f);
    EXPECT_EQ(t.v1, Vector3(0, 1, 0));
}

}  // namespace

#include <gtest/gtest.h>

#include <tuple>

#include "hexmap/HexCoordinates.h"
#include "hexmap/HexMetrics.h"

namespace {
using engine::Vector3;
using game::HexCoordinates;
using game::HexMetrics;

// Where the grid puts the centre of a cell.
Vector3 CellCentre(int column, int row) {
    float x = (static_cast<float>(column) + static_cast<float>(row) * 0.5f - static_cast<float>(row / 2)) *
              (HexMetrics::innerRadius * 2.0f);
    return {x, 0.0f, static_cast<float>(row) * (HexMetrics::outerRadius * 1.5f)};
}

TEST(HexCoordinates, EveryCellCentreOfA20By20GridMapsBackToItsOwnCoordinates) {
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
            EXPECT_EQ(HexCoordinates::FromPosition(CellCentre(column, row)),
                      HexCoordinates::FromOffsetCoordinates(column, row))
                << "column " << column << " row " << row;
}

TEST(HexCoordinates, WorkedExamples) {
    EXPECT_EQ(HexCoordinates::FromPosition({3.5f * 3.0310888f, 0, 2.625f}), HexCoordinates(3, 1));
    EXPECT_EQ(HexCoordinates::FromPosition({0, 0, 5.25f}), HexCoordinates(-1, 2));
    HexCoordinates c(3, 1);
    EXPECT_EQ(c.Y(), -4);
    EXPECT_EQ(c.ToString(), "(3, -4, 1)");
    EXPECT_EQ(c.ToStringOnSeparateLines(), "3\n-4\n1");
    EXPECT_EQ(HexCoordinates::FromOffsetCoordinates(0, 3), HexCoordinates(-1, 3));
    EXPECT_EQ(HexCoordinates::FromOffsetCoordinates(4, 5), HexCoordinates(2, 5));
}

// Points chosen so that x, y and -x-y land on exact halves or make one component the worst
// rounded; the expected cells follow the even rounding and the X-before-Z repair.
TEST(HexCoordinates, BoundaryPointsResolveByEvenRoundingAndRepairOrder) {
    const float w = HexMetrics::innerRadius * 2.0f;
    struct Case {
        float x, z;
        HexCoordinates expected;
        const char* why;
    };
    const Case cases[] = {
        // x = 0.5, y = -0.5, -x-y = 0: X rounds to 0 (even), Y to -0 = 0, sum 0, no repair.
        {0.5f * w, 0.0f, HexCoordinates(0, 0), "halfway along a row goes to the even column"},
        // x = 1.5, y = -1.5: X to 2, Y to -2, Z = 0.
        {1.5f * w, 0.0f, HexCoordinates(2, 0), "1.5 rounds up to the even 2"},
        // x = 2.5, y = -2.5: X to 2, Y to -2.
        {2.5f * w, 0.0f, HexCoordinates(2, 0), "2.5 rounds down to the even 2"},
        // x = -0.5: X to -0 (0), Y = 0.5 to 0.
        {-0.5f * w, 0.0f, HexCoordinates(0, 0), "negative half goes to zero"},
    };
    for (const Case& c : cases) EXPECT_EQ(HexCoordinates::FromPosition({c.x, 0, c.z}), c.expected) << c.why;
}

// With px = a * 3.0310888 and pz = b * 5.25 the cube components before rounding are
// x = a - b, y = -a - b and z = 2b.
TEST(HexCoordinates, RepairFixesTheWorstRoundedComponentXBeforeZAndNeverY) {
    const float w = HexMetrics::innerRadius * 2.0f;
    const float h = HexMetrics::outerRadius * 3.0f;
    struct Case {
        float a, b;
        HexCoordinates expected;
        const char* why;
    };
    const Case cases[] = {
        {0.45f, 0.30f, HexCoordinates(0, 1), "(0.15, -0.75, 0.6) rounds to a valid cell"},
        {0.55f, 0.20f, HexCoordinates(0, 1), "(0.35, -0.75, 0.4): Z is worst and is repaired"},
        {0.65f, 0.25f, HexCoordinates(0, 1), "(0.4, -0.9, 0.5): Z = 0.5 rounds to even 0, then is repaired"},
        {0.58f, 0.12f, HexCoordinates(1, 0), "(0.46, -0.7, 0.24): X is worst and is repaired"},
        {0.62f, 0.05f, HexCoordinates(1, 0), "(0.57, -0.67, 0.1) rounds to a valid cell"},
        {0.45f, 0.15f, HexCoordinates(0, 0), "(0.3, -0.6, 0.3): Y is worst; nothing kept changes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexCoordinates::FromPosition({c.a * w, 0, c.b * h}), c.expected) << c.why;
}

TEST(HexCoordinates, DistanceIsSymmetricZeroForSelfAndOneForEachNeighbour) {
    HexCoordinates origin(2, 3);
    EXPECT_EQ(origin.DistanceTo(origin), 0);
    const std::tuple<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {-1, 1}};
    for (auto [dx, dz] : steps) {
        HexCoordinates n(2 + dx, 3 + dz);
        EXPECT_EQ(origin.DistanceTo(n), 1);
        EXPECT_EQ(n.DistanceTo(origin), 1);
    }
    EXPECT_EQ(HexCoordinates(0, 0).DistanceTo(HexCoordinates(3, -1)), 3);
    EXPECT_EQ(HexCoordinates(3, -1).DistanceTo(HexCoordinates(0, 0)), 3);
}

TEST(HexCoordinates, FarOffPointsGiveFarOffCoordinatesWithoutOverflow) {
    HexCoordinates far = HexCoordinates::FromPosition({1e12f, 0, -1e12f});
    EXPECT_GT(far.X(), 1000000);
    EXPECT_LT(far.Z(), -1000000);
}

}  // namespace

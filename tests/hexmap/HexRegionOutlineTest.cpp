#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "HexMapWorld.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexCoordinates.h"
#include "hexmap/HexGrid.h"
#include "hexmap/HexMetrics.h"
#include "hexmap/HexRegionOutline.h"

namespace {
using engine::Vector3;
using game::HexCell;
using game::HexCoordinates;
using game::HexMetrics;
using game::HexRegionOutline;

// A ring of six cells round one left out, and a cell by itself: the ring's rim, its hole and
// the lone cell are three closed loops along the hexagons' edges.
TEST(HexRegionOutline, TracesARingItsHoleAndAnIslandAsClosedLoops) {
    hexmap_test::HexMapWorld m;
    HexCell* middle = m.grid->GetCell(HexCoordinates::FromOffsetCoordinates(5, 6));
    ASSERT_TRUE(middle);
    std::set<const HexCell*> region(middle->Neighbors().begin(), middle->Neighbors().end());
    region.insert(m.grid->GetCell(HexCoordinates::FromOffsetCoordinates(14, 14)));
    ASSERT_EQ(region.size(), 7u);
    const std::vector<HexRegionOutline::Loop> loops = HexRegionOutline::Trace(
        m.grid->cells(), [&region](const HexCell& cell) { return region.count(&cell) == 1; });
    std::vector<size_t> sizes;
    for (const HexRegionOutline::Loop& loop : loops) {
        sizes.push_back(loop.size());
        for (size_t i = 0; i < loop.size(); ++i)
            EXPECT_NEAR(Vector3::Distance(loop[i], loop[(i + 1) % loop.size()]), HexMetrics::outerRadius,
                        1e-3f);
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<size_t>{6, 6, 18}));
}

}  // namespace

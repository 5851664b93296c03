#include <gtest/gtest.h>

#include "core/DifficultyCurve.h"

namespace {

// In the campaign the level number is the difficulty; past it a state comes back at its own
// campaign level plus a step that stops growing; losses in a row ease it, never below 1.
TEST(DifficultyCurve, TheCampaignsLevelThenAStepThatStopsThenReliefForLosses) {
    game::DifficultyCurve curve;
    curve.afterCampaignStep = 0.5f;
    curve.afterCampaignStepMax = 3;
    curve.lossRelief = 2;
    curve.lossReliefMax = 5;
    struct Case {
        int mission, campaignLevel, losses;
        float level;
    };
    for (const Case c : {Case{1, 1, 0, 1}, Case{15, 15, 0, 15}, Case{16, 3, 0, 3.5f}, Case{20, 3, 0, 5.5f},
                         Case{21, 3, 0, 6}, Case{100000, 13, 0, 16}, Case{12, 12, 1, 10}, Case{12, 12, 9, 7},
                         Case{2, 2, 4, 1}, Case{100000, 1, 3, 1}}) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + ", losses " + std::to_string(c.losses));
        EXPECT_FLOAT_EQ(curve.Level(c.mission, c.campaignLevel, 15, c.losses), c.level);
    }
}

}  // namespace

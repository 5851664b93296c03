#include <gtest/gtest.h>

#include "core/DifficultyCurve.h"

namespace {

// In the campaign the level number is the difficulty; past it a state comes back at its own
// campaign level plus a step that stops growing; a state's offset counts throughout; losses
// in a row, up to a count, ease it (never below 1) and slow the enemy's spawning.
TEST(DifficultyCurve, TheCampaignsLevelThenAStepThatStopsThenReliefForLosses) {
    game::DifficultyCurve curve;
    curve.afterCampaignStep = 0.5f;
    curve.afterCampaignStepMax = 3;
    curve.lossRelief = 2;
    curve.lossPauseStretch = 0.25f;
    curve.lossesCounted = 3;
    struct Case {
        int mission, campaignLevel, losses;
        float level;
        float offset = 0;
    };
    for (const Case c : {Case{1, 1, 0, 1}, Case{15, 15, 0, 15}, Case{16, 3, 0, 3.5f}, Case{20, 3, 0, 5.5f},
                         Case{21, 3, 0, 6}, Case{100000, 13, 0, 16}, Case{12, 12, 1, 10}, Case{12, 12, 9, 6},
                         Case{2, 2, 4, 1}, Case{100000, 1, 3, 1}, Case{8, 8, 0, 10.5f, 2.5f},
                         Case{16, 13, 1, 13.5f, 2}, Case{3, 3, 0, 1, -4}}) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + ", losses " + std::to_string(c.losses));
        EXPECT_FLOAT_EQ(curve.Level(c.mission, c.campaignLevel, 15, c.offset, c.losses), c.level);
    }
    // The enemy's spawn pause grows with the losses counted, and only with them.
    EXPECT_FLOAT_EQ(curve.PauseStretch(0), 1.0f);
    EXPECT_FLOAT_EQ(curve.PauseStretch(2), 1.5f);
    EXPECT_FLOAT_EQ(curve.PauseStretch(9), 1.75f);
}

}  // namespace

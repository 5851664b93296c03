#pragma once

#include <algorithm>

namespace game {

// How hard the enemy plays a level, as a difficulty level that stands in for the level number
// wherever the enemy's strength follows it (its spawn pause, its unit mix, its turrets).
//
// In the campaign the difficulty is the level number, which there is also the state's place
// in the campaign. Past the campaign every state is played again at its own campaign level
// plus a step that grows by afterCampaignStep per level and stops at afterCampaignStepMax:
// the game stays a little harder than the campaign was, and never becomes a wall.
//
// Every level lost in a row takes lossRelief off, up to lossReliefMax, down to 1 at the
// least: a player stuck on a state gets it a little easier each time, and the first win
// brings the curve back.
struct DifficultyCurve {
    float afterCampaignStep = 0;
    float afterCampaignStepMax = 0;
    float lossRelief = 0;
    float lossReliefMax = 0;

    // `campaignLevel` is the played state's place in the campaign (from 1), `campaignLength`
    // the number of states in it.
    float Level(int mission, int campaignLevel, int campaignLength, int lossesInARow) const {
        float level = static_cast<float>(mission);
        if (mission > campaignLength) {
            const float past = static_cast<float>(mission - campaignLength);
            level =
                static_cast<float>(campaignLevel) + std::min(past * afterCampaignStep, afterCampaignStepMax);
        }
        const float relief =
            std::min(static_cast<float>(std::max(lossesInARow, 0)) * lossRelief, lossReliefMax);
        return std::max(level - relief, 1.0f);
    }

    template <class V>
    void Fields(V& v) {
        v("afterCampaignStep", afterCampaignStep);
        v("afterCampaignStepMax", afterCampaignStepMax);
        v("lossRelief", lossRelief);
        v("lossReliefMax", lossReliefMax);
    }
};

}  // namespace game

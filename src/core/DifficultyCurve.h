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
// A state's own offset (StateBalance) is added throughout: the states differ in size and
// shape, so the same level is not equally hard in each.
//
// Every level lost in a row, up to lossesCounted of them, takes lossRelief off (down to 1 at
// the least) and stretches the enemy's spawn pause by lossPauseStretch of itself: a player
// stuck on a state gets it a little easier each time, and the first win brings the curve
// back.
struct DifficultyCurve {
    float afterCampaignStep = 0;
    float afterCampaignStepMax = 0;
    float lossRelief = 0;
    float lossPauseStretch = 0;
    int lossesCounted = 0;

    // `campaignLevel` is the played state's place in the campaign (from 1), `campaignLength`
    // the number of states in it, `stateOffset` the state's own offset.
    float Level(int mission, int campaignLevel, int campaignLength, float stateOffset,
                int lossesInARow) const {
        float level = static_cast<float>(mission);
        if (mission > campaignLength) {
            const float past = static_cast<float>(mission - campaignLength);
            level =
                static_cast<float>(campaignLevel) + std::min(past * afterCampaignStep, afterCampaignStepMax);
        }
        return std::max(level + stateOffset - Counted(lossesInARow) * lossRelief, 1.0f);
    }

    // What the enemy's spawn pause is multiplied by.
    float PauseStretch(int lossesInARow) const { return 1.0f + Counted(lossesInARow) * lossPauseStretch; }

    template <class V>
    void Fields(V& v) {
        v("afterCampaignStep", afterCampaignStep);
        v("afterCampaignStepMax", afterCampaignStepMax);
        v("lossRelief", lossRelief);
        v("lossPauseStretch", lossPauseStretch);
        v("lossesCounted", lossesCounted);
    }

private:
    float Counted(int lossesInARow) const {
        return static_cast<float>(std::clamp(lossesInARow, 0, std::max(lossesCounted, 0)));
    }
};

}  // namespace game

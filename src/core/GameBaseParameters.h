/*
 * Holds interface timings, level thresholds, the coin reward and the money format as plain values
 * that start at usable defaults. Fields passes each value with its key to a visitor by reference,
 * so one list can serve both filling the record and writing it back. GameStorage keeps one of
 * these and range-checks its numbers, and the getters give the rest of the game read-only access.
 */
#pragma once

#include <string>

namespace game {

// Interface timings, rating and advert thresholds, the coin reward and the money format.
// Designers' values, loaded from content; nothing at run time writes them.
struct GameBaseParameters {
    // The one duration here that may not be zero: GameStorage::CheckRanges wants at least 0.01,
    // while the other three accept 0.
    float fillDuration = 2.0f;
    float sliderReactionDuration = 0.3f;
    float timeToInteractUI = 0.3f;
    float timeToShowHiddenButton = 3.0f;
    int reRateUsDelta = 259200;  // three days, in seconds
    int playerLevelToRateUs = 1;
    int playerLevelToInterstitial = 3;
    int coinReward = 55;
    std::string formatingMoneyString = "$#,0";

    float FillDuration() const { return fillDuration; }
    float SliderReactionDuration() const { return sliderReactionDuration; }
    float TimeToInteractUI() const { return timeToInteractUI; }
    float TimeToShowHiddenButton() const { return timeToShowHiddenButton; }
    int ReRateUsDelta() const { return reRateUsDelta; }
    int PlayerLevelToRateUs() const { return playerLevelToRateUs; }
    int PlayerLevelToInterstitial() const { return playerLevelToInterstitial; }
    int CoinReward() const { return coinReward; }
    const std::string& FormatingMoneyString() const { return formatingMoneyString; }

    // A new value needs a line here to be visited at all, and a number also needs its range in
    // GameStorage::CheckRanges.
    template <class V>
    void Fields(V& v) {
        v("fillDuration", fillDuration);
        v("sliderReactionDuration", sliderReactionDuration);
        v("timeToInteractUI", timeToInteractUI);
        v("timeToShowHiddenButton", timeToShowHiddenButton);
        v("reRateUsDelta", reRateUsDelta);
        v("playerLevelToRateUs", playerLevelToRateUs);
        v("playerLevelToInterstitial", playerLevelToInterstitial);
        v("coinReward", coinReward);
        v("formatingMoneyString", formatingMoneyString);
    }
};

}  // namespace game

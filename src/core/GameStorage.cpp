#include "core/GameStorage.h"

#include "core/ContentFile.h"

namespace game {

bool GameStorage::LoadFromFile(const std::filesystem::path& path, std::string& error) {
    return ContentFile::LoadRecordFile(path, "tuning parameters", *this, error);
}

bool GameStorage::LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error) {
    return ContentFile::LoadRecord(json, name, "tuning parameters", *this, error);
}

void GameStorage::CheckRanges(ContentRange& range) const {
    // A minute is the longest any interface or spawn timing of a phone game is meant to take;
    // ten minutes leaves the designers room. A year's rate-us delay is already "never".
    constexpr float kLongest = 600;
    constexpr long long kMillion = 1000000;
    const game::GameBaseParameters& g = gameBaseParameters;
    const std::string gp = "gameBaseParameters.";
    range.Float(gp + "fillDuration", g.fillDuration, 0.01f, kLongest);
    range.Float(gp + "sliderReactionDuration", g.sliderReactionDuration, 0, kLongest);
    range.Float(gp + "timeToInteractUI", g.timeToInteractUI, 0, kLongest);
    range.Float(gp + "timeToShowHiddenButton", g.timeToShowHiddenButton, 0, kLongest);
    range.Int(gp + "reRateUsDelta", g.reRateUsDelta, 0, 10LL * 365 * 24 * 3600);
    range.Int(gp + "playerLevelToRateUs", g.playerLevelToRateUs, 0, kMillion);
    range.Int(gp + "playerLevelToInterstitial", g.playerLevelToInterstitial, 0, kMillion);
    range.Int(gp + "coinReward", g.coinReward, 0, kMillion);

    const game::BalanceParameters& b = balanceParameters;
    const std::string bp = "balanceParameters.";
    // Times the highest level number a load accepts, this still fits an int.
    range.Int(bp + "strengtheninWithLevelEnemyUnits", b.strengtheninWithLevelEnemyUnits, 0, 1000);
    range.Float(bp + "enemyTurrelDelay", b.enemyTurrelDelay, 0, kLongest);
    range.Int(bp + "enemyTurrelFromMission", b.enemyTurrelFromMission, 0, kMillion);
    const EnenmyBaseParams& e = b.enenmyBaseParams;
    const std::string ep = bp + "enenmyBaseParams.";
    range.Float(ep + "minSpawnUnitsDuration", e.minSpawnUnitsDuration, 0, kLongest);
    range.Float(ep + "maxSpawnUnitsDuration", e.maxSpawnUnitsDuration, e.minSpawnUnitsDuration, kLongest);
    range.Float(ep + "multiplierDifficulties", e.multiplierDifficulties, 0, kLongest);
    range.Float(ep + "minSpawnPause", e.minSpawnPause, 0, kLongest);
    // Each spawn asks the roster for this many units at once.
    range.Int(ep + "countEnenmySpawn", e.countEnenmySpawn, 1, 100);
    const DifficultyCurve& d = b.difficultyCurve;
    const std::string dp = bp + "difficultyCurve.";
    // Difficulty levels: a few dozen already leave the enemy's unit mix all heroes.
    constexpr float kMostLevels = 1000;
    range.Float(dp + "afterCampaignStep", d.afterCampaignStep, 0, kMostLevels);
    range.Float(dp + "afterCampaignStepMax", d.afterCampaignStepMax, 0, kMostLevels);
    range.Float(dp + "lossRelief", d.lossRelief, 0, kMostLevels);
    range.Float(dp + "lossPauseStretch", d.lossPauseStretch, 0, 10);
    range.Int(dp + "lossesCounted", d.lossesCounted, 0, 1000);
    range.Float(bp + "overtimeFrom", b.overtimeFrom, 0, kLongest);
    range.Float(bp + "overtimeInterval", b.overtimeInterval, 0.01f, kLongest);
    range.Int(bp + "overtimeDamage", b.overtimeDamage, 0, kMillion);
    for (std::size_t i = 0; i < b.stateBalance.size(); ++i) {
        const std::string sp = bp + "stateBalance[" + std::to_string(i) + "].";
        range.Float(sp + "spawnPauseScale", b.stateBalance[i].spawnPauseScale, 0.05f, 20);
        range.Float(sp + "difficultyOffset", b.stateBalance[i].difficultyOffset, -kMostLevels, kMostLevels);
    }
    for (std::size_t i = 0; i < b.baseSettings.size(); ++i) {
        const BaseSettings& s = b.baseSettings[i];
        const std::string sp = bp + "baseSettings[" + std::to_string(i) + "].";
        range.Int(sp + "baseHealh", s.baseHealh, 1, kMillion);
        range.Float(sp + "rateOfFire", s.rateOfFire, 0.01f, kLongest);
        range.Int(sp + "damageFromShoot", s.damageFromShoot, 0, kMillion);
        range.Int(sp + "unitDamage", s.unitDamage, 0, kMillion);
    }
    // A base without settings has no health to lose, so its level could never end.
    for (BaseType type : {BaseType::UnionBase, BaseType::EnemyBase}) {
        if (!b.GetBaseSettings(type))
            range.Fail(bp + "baseSettings", "no entry for " + std::string(ToString(type)));
    }
}

}  // namespace game

#include "progression/PlayerStorage.h"

#include <optional>

#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/RecordFit.h"
#include "effects/SoundManager.h"
#include "effects/VibrationController.h"
#include "engine/Log.h"
#include "engine/json/JsonRecord.h"
#include "progression/RecordRescue.h"
#include "ui/UIController.h"

namespace game {

PlayerStorage::PlayerStorage(engine::KeyValueStore& store, engine::Clock& clock, GameStorage* gameStorage)
    : gameStorageSO(gameStorage), store_(&store), clock_(&clock) {}

void PlayerStorage::LoadPlayer() {
    std::string text = store_->GetString(playerPrefsSaveString);
    concretePlayer_ = text.empty() ? Player() : ReadStored(text);
    loaded_ = true;
    ApplyPlayerSettings();
    GameManager::PlayerLoadedAction.Raise();
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
}

struct PlayerStorage::Reading {
    Player player;        // what the text gave, with defaults where it could not be used
    std::string problem;  // completes "player record under <key> ..."; empty: sound
    bool parsed = false;  // false: nothing of the text could be used
};

PlayerStorage::Reading PlayerStorage::Check(const std::string& text) {
    Reading r;
    engine::ordered_json json;
    if (!engine::JsonRecord::Parse(text, json, &r.problem)) return r;
    if (!engine::JsonRecord::FromValue(json, r.player)) {
        r.problem = "is not a JSON object";
        return r;
    }
    r.parsed = true;
    // A state the campaign does not know would leave the next level without a map.
    if (!IsKnown(r.player.CurrecyStateType())) r.player.SetCurrecyStateType(Player().CurrecyStateType());
    RecordFit::Mismatch mismatch;
    if (!RecordFit::Covers(json, engine::JsonRecord::ToValue(r.player), &mismatch)) {
        r.problem = "has values the game cannot use (" + mismatch.Describe() + ")";
    }
    // Numbers of the right type but beyond anything play can reach (a level 0, or one so high
    // that the enemy's arithmetic overflows) are damage too.
    if (std::string range = r.player.ResetOutOfRange(); !range.empty() && r.problem.empty()) {
        r.problem = "has values the game cannot use (" + range + ")";
    }
    return r;
}

Player PlayerStorage::ReadStored(const std::string& text) {
    const std::string& key = playerPrefsSaveString;
    Reading stored = Check(text);
    if (stored.problem.empty()) return stored.player;

    // The store's last save before this one must survive the write that follows: it may be
    // the only sound copy there is. The copy aside and the record the game goes on with
    // land in that one write.
    store_->HoldBackup();
    engine::KeyValueStore::Batch batch(*store_);
    std::string copy = RecordRescue::KeepCopy(*store_, key, text);
    const std::string kept = copy.empty() ? std::string("could not keep a copy (too many kept already)")
                                          : "kept it as \"" + copy + "\"";
    const std::string head = "player record under \"" + key + "\" " + stored.problem + "; " + kept;

    Player player = stored.player;
    std::optional<std::string> old = store_->GetBackupString(key);
    Reading backup;
    if (old && !old->empty() && *old != text) backup = Check(*old);
    if (old && !old->empty() && *old != text && backup.problem.empty()) {
        engine::Log::Info(head + " and took the record of the backup");
        player = backup.player;
    } else if (!stored.parsed) {
        engine::Log::Info(head + " and started a new record");
        player = Player();
    } else {
        engine::Log::Info(head + " and used the defaults for them");
    }
    store_->SetString(key, engine::JsonRecord::ToJson(player));
    return player;
}

void PlayerStorage::SavePlayer() {
    if (!loaded_) return;
    store_->SetString(playerPrefsSaveString, engine::JsonRecord::ToJson(concretePlayer_));
}

void PlayerStorage::ApplyPlayerSettings() {
    SoundManager::SetCanPlayMusic(concretePlayer_.IsMusicOn());
    SoundManager::SetCanPlaySounds(concretePlayer_.IsSoundOn());
    VibrationController::SetCanVibration(concretePlayer_.IsVibrationcOn());
}

void PlayerStorage::TryRateUS(RateUsResultType result) {
    concretePlayer_.SetDateLastRateTry(JsonDateTime::FromDateTime(clock_->UtcNow()));
    concretePlayer_.SetIsRateUs(result == RateUsResultType::Rate);
}

bool PlayerStorage::PlayerCanSeeInterstitial(int levelPlayed) const {
    const GameBaseParameters defaults;
    const GameBaseParameters& tuning = gameStorageSO ? gameStorageSO->GameBaseParameters() : defaults;
    return levelPlayed >= tuning.PlayerLevelToInterstitial();
}

bool PlayerStorage::PlayerCanRate() const {
    const GameBaseParameters defaults;
    const GameBaseParameters& tuning = gameStorageSO ? gameStorageSO->GameBaseParameters() : defaults;
    const Player& player = concretePlayer_;
    if (player.IsRateUs() || player.PlayerCurrentMission() < tuning.PlayerLevelToRateUs()) return false;
    if (player.DateLastRateTry().value == 0) return true;
    JsonDateTime now = JsonDateTime::FromDateTime(clock_->UtcNow());
    int64_t delta = static_cast<int64_t>(tuning.ReRateUsDelta()) * JsonDateTime::kTicksPerSecond;
    return JsonDateTime::TicksBetween(player.DateLastRateTry(), now) >= delta;
}

}  // namespace game

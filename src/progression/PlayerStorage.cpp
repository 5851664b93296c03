#include "progression/PlayerStorage.h"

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

Player PlayerStorage::ReadStored(const std::string& text) {
    const std::string& key = playerPrefsSaveString;
    auto kept = [&] {
        std::string copy = RecordRescue::KeepCopy(*store_, key, text);
        return copy.empty() ? std::string("could not keep a copy (too many kept already)")
                            : "kept it as \"" + copy + "\"";
    };

    engine::ordered_json json;
    std::string problem;
    if (!engine::JsonRecord::Parse(text, json, &problem)) {
        engine::Log::Info("player record under \"" + key + "\" " + problem + "; " + kept() +
                          " and started a new record");
        return Player();
    }
    Player player;
    if (!engine::JsonRecord::FromValue(json, player)) {
        engine::Log::Info("player record under \"" + key + "\" is not a JSON object; " + kept() +
                          " and started a new record");
        return Player();
    }
    // A state the campaign does not know would leave the next level without a map.
    if (!IsKnown(player.CurrecyStateType())) player.SetCurrecyStateType(Player().CurrecyStateType());

    RecordFit::Mismatch mismatch;
    if (!RecordFit::Covers(json, engine::JsonRecord::ToValue(player), &mismatch)) {
        engine::Log::Info("player record under \"" + key + "\" has values the game cannot use (" +
                          mismatch.Describe() + "); " + kept() + " and used the defaults for them");
    }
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

#include "core/GameManager.h"

#include <optional>

#include "core/DependencyContainer.h"
#include "core/GameStorage.h"
#include "effects/SoundManager.h"
#include "effects/VibrationController.h"
#include "engine/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "hexmap/HexGrid.h"
#include "level/StateGenerator.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "services/Analytics.h"
#include "ui/GamePanelController.h"
#include "units/GroupingStorage.h"

namespace game {

void GameManager::OnEnable() {
    LevelStartAction.Subscribe(this, &GameManager::StartLevel);
    LevelFinishAction.Subscribe(this, &GameManager::FinishLevel);
    LevelLeftAction.Subscribe(this, &GameManager::LeaveLevel);
    PlayerLoadedAction.Subscribe(this, &GameManager::PlayMusic);
}

void GameManager::OnDisable() {
    LevelStartAction.Unsubscribe(this, &GameManager::StartLevel);
    LevelFinishAction.Unsubscribe(this, &GameManager::FinishLevel);
    LevelLeftAction.Unsubscribe(this, &GameManager::LeaveLevel);
    PlayerLoadedAction.Unsubscribe(this, &GameManager::PlayMusic);
    SaveRecords();
}

void GameManager::Start() {
    // Sized once, before anything animates: pools only grow, and growing mid-level stutters.
    world().tweens().SetCapacity(2000, 50);
    GameStartAction.Raise();
}

void GameManager::OnDestroy() {
    SaveRecords();
}

void GameManager::OnApplicationPause(bool paused) {
    // Coming back changes nothing that needs writing.
    if (paused) SaveRecords();
}

void GameManager::OnApplicationQuit() {
    SaveRecords();
}

void GameManager::SaveRecords() {
    // One write for both: a crash or a full disk between two writes would leave the level
    // number counting a win whose state the campaign still gives to the enemy.
    engine::KeyValueStore* store = playerStorageSO  ? &playerStorageSO->Store()
                                   : stateStorageSO ? &stateStorageSO->Store()
                                                    : nullptr;
    // Records not read yet are not written, so the store is not touched for them at all.
    const bool anyLoaded =
        (playerStorageSO && playerStorageSO->Loaded()) || (stateStorageSO && stateStorageSO->Loaded());
    std::optional<engine::KeyValueStore::Batch> batch;
    if (store && anyLoaded) batch.emplace(*store);
    // The storages themselves refuse to write a record they have not read yet.
    if (playerStorageSO) playerStorageSO->SavePlayer();
    if (stateStorageSO) stateStorageSO->Save();
}

void GameManager::PlayMusic() {
    // Whether the melody is heard is the sound manager's decision, from the settings.
    SoundManager::PlaySomeSoundContinuous.Raise(SoundType::MainMelody, [] { return true; });
}

void GameManager::StartLevel() {
    if (playerStorageSO) Analytics::StartLevelEvent(playerStorageSO->ConcretePlayer().PlayerCurrentMission());
    startLevelTime_ = world().time().time();
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::Start);
    if (dependencyContainerSO) dependencyContainerSO->SetInGame(true);
}

void GameManager::LeaveLevel() {
    // Every level_start gets its level_finish, so abandoned levels can be told from ones
    // still being played when a session ended.
    const int mission = playerStorageSO ? playerStorageSO->ConcretePlayer().PlayerCurrentMission() : 0;
    Analytics::LeaveLevelEvent(mission, static_cast<int>(world().time().time() - startLevelTime_));
}

void GameManager::FinishLevel(LevelResult result) {
    Player* player = playerStorageSO ? &playerStorageSO->ConcretePlayer() : nullptr;
    const int mission = player ? player->PlayerCurrentMission() : 0;
    Analytics::EndLevelEvent(mission, result, static_cast<int>(world().time().time() - startLevelTime_));
    VibrationController::Vibrate(30);
    SoundManager::PlaySomeSoundOnce.Raise(result == LevelResult::Win ? SoundType::Win : SoundType::Lose);
    if (dependencyContainerSO) dependencyContainerSO->SetInGame(false);
    GamePanelController::EnableTutrialAction.Raise(false, engine::Vector3::zero(), engine::Vector3::zero(),
                                                   MoveType::Drop);
    StateGenerator::ShowPedestalAction.Raise(false);
    if (!player || !stateStorageSO) return;

    State* played = stateStorageSO->Country().GetState(player->CurrecyStateType());
    // A lost state keeps its owner, whose colour then covers the map.
    const GroupingType colourFaction =
        result == LevelResult::Win || !played ? GroupingType::Union : played->Grouping();
    if (result == LevelResult::Win) {
        // Chosen after the ownership change: the state just won is a candidate again only once
        // the player holds them all.
        if (played) played->SetGrouping(GroupingType::Union);
        player->SetCurrecyStateType(stateStorageSO->GetNextState());
        // Never past what a load accepts, or the next start would take the record for damage.
        if (mission < Player::kMaxMission) player->SetPlayerCurrentMission(mission + 1);
        // Paid in the same save as the state: a kill afterwards can neither lose nor repeat it.
        if (playerStorageSO->gameStorageSO)
            player->ChangeCoins(playerStorageSO->gameStorageSO->GameBaseParameters().CoinReward());
    }
    // A win is the player's the moment it is counted: saved before the result panel shows,
    // so that a crash or a killed process afterwards cannot take it back.
    SaveRecords();
    const Grouping* winner = groupingStorageSO ? groupingStorageSO->GetGrouping(colourFaction) : nullptr;
    HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
    if (winner && grid)
        grid->SetAllHexCellColor(winner->Color(),
                                 result == LevelResult::Win ? ControlType::Union : ControlType::Enemys);
}

}  // namespace game

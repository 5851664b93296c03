#pragma once

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"

namespace game {

class DependencyContainer;
class GroupingStorage;
class PlayerStorage;
class StateStorage;

// Opens the game, marks the start and the end of each level, hands a won state to the
// player and saves both records whenever the application may go away.
class GameManager : public engine::Component {
public:
    static inline engine::Channel<> GameStartAction{"GameManager.GameStartAction"};
    static inline engine::Channel<> PlayerLoadedAction{"GameManager.PlayerLoadedAction"};
    static inline engine::Channel<> LevelStartAction{"GameManager.LevelStartAction"};
    static inline engine::Channel<LevelResult> LevelFinishAction{"GameManager.LevelFinishAction"};
    // The player left a level before it ended (the pause menu's restart or map).
    static inline engine::Channel<> LevelLeftAction{"GameManager.LevelLeftAction"};

    PlayerStorage* playerStorageSO = nullptr;
    StateStorage* stateStorageSO = nullptr;
    GroupingStorage* groupingStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;

    void StartLevel();
    void FinishLevel(LevelResult result);
    void LeaveLevel();
    void PlayMusic();

    // Game time at which the current level started.
    float StartLevelTime() const { return startLevelTime_; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SaveRecords();

    float startLevelTime_ = 0;
};

}  // namespace game

/*
 * Checks the static channels through which parts of the game signal each other. One test looks
 * channels up by full name and compares addresses, while the teardown tests build a GameManager
 * through the fixture, watch listener counts and raise a finished level. Channels are statics and
 * outlive any world, so a listener that stayed registered would point at an owner that no longer
 * exists.
 */
#include <gtest/gtest.h>

#include "board/PedestalController.h"
#include "core/GameManager.h"
#include "core/SpineFixture.h"
#include "effects/SoundManager.h"
#include "engine/Channel.h"
#include "level/PaintGenerator.h"
#include "level/StateGenerator.h"
#include "progression/Player.h"
#include "progression/PlayerMapController.h"
#include "ui/GamePanelController.h"
#include "ui/UIController.h"

namespace {

// Tools and logs find channels by their full name, so each must carry its owner's.
TEST(SpineChannels, EachChannelIsRegisteredUnderItsOwnersName) {
    const std::pair<const char*, const engine::ChannelBase*> channels[] = {
        {"GameManager.GameStartAction", &game::GameManager::GameStartAction},
        {"GameManager.PlayerLoadedAction", &game::GameManager::PlayerLoadedAction},
        {"GameManager.LevelStartAction", &game::GameManager::LevelStartAction},
        {"GameManager.LevelFinishAction", &game::GameManager::LevelFinishAction},
        {"Player.PlayerChangeCoinAction", &game::Player::PlayerChangeCoinAction},
        {"PlayerMapController.ShowPlayerMapAction", &game::PlayerMapController::ShowPlayerMapAction},
        {"PedestalController.AutoSpawnAction", &game::PedestalController::AutoSpawnAction},
        {"PaintGenerator.UpdatePaintValueAction", &game::PaintGenerator::UpdatePaintValueAction},
        {"SoundManager.PlaySomeSoundContinuous", &game::SoundManager::PlaySomeSoundContinuous},
        {"UIController.ShowUIPanelAloneAction", &game::UIController::ShowUIPanelAloneAction},
        {"GamePanelController.EnableTutrialAction", &game::GamePanelController::EnableTutrialAction},
        {"StateGenerator.ShowPedestalAction", &game::StateGenerator::ShowPedestalAction},
    };
    for (auto [name, channel] : channels) EXPECT_EQ(engine::ChannelBase::Find(name), channel) << name;
}

class SpineChannelsTeardown : public testing_support::SpineFixture {};

TEST_F(SpineChannelsTeardown, DestroyingTheWorldLeavesNoListenerBehind) {
    AddGameManager();
    // Both counts must be one first: a manager that never subscribed would also give zero after
    // the teardown, and the test would prove nothing.
    ASSERT_EQ(game::GameManager::LevelFinishAction.count(), 1u);
    ASSERT_EQ(game::GameManager::PlayerLoadedAction.count(), 1u);

    world.reset();

    // Goes through the whole channel list, not just the two counted above, so other components
    // torn down with the world are covered too.
    for (const engine::ChannelBase* channel : engine::ChannelBase::All())
        EXPECT_EQ(channel->count(), 0u) << channel->name();
}

TEST_F(SpineChannelsTeardown, AReEnabledManagerFinishesALevelOnce) {
    AddGameManager();
    LoadRecords();
    // Switching off and on must end with one subscription. A second one would handle the same win
    // twice, which the vibration count below would show as 2.
    gameManager->SetEnabled(false);
    gameManager->SetEnabled(true);

    game::GameManager::LevelFinishAction.Raise(game::LevelResult::Win);

    EXPECT_EQ(player().PlayerCurrentMission(), 2);
    EXPECT_EQ(vibrator.calls().size(), 1u);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>

#include "TestWorld.h"
#include "engine/GameObject.h"
#include "engine/graphics/SpriteRenderer.h"
#include "progression/PlayerMapController.h"
#include "progression/PlayerStorage.h"
#include "progression/StateObject.h"
#include "ui/InfoBarController.h"
#include "ui/MainPanelController.h"
#include "ui/StorePanelController.h"

namespace {

// The icon of the state to play next, as the menu shows it.
engine::Transform& NextIcon(scene_test::TestWorld& t) {
    const game::StateType next = t.game->playerStorage().ConcretePlayer().CurrecyStateType();
    for (game::StateObject* s : t.scene().playerMap->availableStates)
        if (s->StateType() == next) return s->imageState->transform();
    ADD_FAILURE() << "no icon for the next state";
    return t.scene().playerMap->availableStates.front()->imageState->transform();
}

// The icon's largest and smallest scale over a second of frames.
std::pair<float, float> ScaleRange(scene_test::TestWorld& t) {
    float low = 100, high = 0;
    for (int i = 0; i < 60; ++i) {
        t.frame();
        const float s = NextIcon(t).localScale().y;
        low = std::min(low, s);
        high = std::max(high, s);
    }
    return {low, high};
}

// The next state beats while the menu is in front and rests under the store and the
// settings, where nobody sees it: a screen at rest then draws nothing new.
TEST(MapPulse, TheNextStateBeatsOnlyWhileTheMenuIsInFront) {
    scene_test::TestWorld t(1, true, 360, 780);
    t.advance(4);
    EXPECT_GT(ScaleRange(t).second, 1.3f);

    ASSERT_TRUE(t.Tap(t.scene().mainPanel->buttonStore));
    t.advance(0.5);
    EXPECT_EQ(ScaleRange(t), std::make_pair(1.0f, 1.0f));
    ASSERT_TRUE(t.Tap(t.scene().storePanel->buttonBack));
    t.advance(0.5);
    EXPECT_GT(ScaleRange(t).second, 1.3f);

    ASSERT_TRUE(t.Tap(t.scene().infoBar->settingsButton));
    t.advance(0.5);
    EXPECT_EQ(ScaleRange(t), std::make_pair(1.0f, 1.0f));
    ASSERT_TRUE(t.Tap(t.scene().infoBar->closeSettingsButton));
    t.advance(0.5);
    EXPECT_GT(ScaleRange(t).second, 1.3f);
}

}  // namespace

/*
 * Checks how the level's dark veil fades in and out and how it answers to panels being shown. The
 * fixture builds a controller with a child holder; each test then raises the static actions or
 * calls Darken, advances the world's clock and reads the image colour, the holder's state or a
 * callback count.
 */
#include <gtest/gtest.h>

#include "LevelWorld.h"
#include "level/BackgroundController.h"
#include "ui/UIController.h"

namespace {
using game::BackgroundController;
using game::UIPanelType;

class Background : public level_test::LevelWorld {
public:
    void SetUp() override {
        world.LoadScene([&](engine::World& w) {
            engine::GameObject* root = w.CreateObject("Background");
            background = root->AddComponent<BackgroundController>();
            background->panelContainer = w.CreateObject("Holder", &root->transform());
        });
    }
    BackgroundController* background = nullptr;
};

TEST_F(Background, FadesOverSevenTenthsAndThenCallsBackOnce) {
    int calls = 0;
    BackgroundController::DarkenAction.Raise(true, [&] { ++calls; });
    world.Advance(0.35);
    engine::Color halfway = background->ImageColor();
    EXPECT_GT(halfway.a, 0.0f);
    EXPECT_LT(halfway.a, background->colorDrak.a);
    // The total is now 0.65 s, still short of the 0.7 s fade, so the callback must not have run;
    // the next step takes it to 0.75 s.
    world.Advance(0.3);
    EXPECT_EQ(calls, 0);
    world.Advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(background->ImageColor(), background->colorDrak);

    BackgroundController::DarkenAction.Raise(false, {});
    world.Advance(1.0);
    EXPECT_EQ(background->ImageColor(), BackgroundController::defaultColor);
    EXPECT_EQ(calls, 1);
}

TEST_F(Background, AnyPanelPutsTheDarkVeilAwayAtOnceAndNoPanelShowsItsHolder) {
    background->Darken(true, {});
    world.Advance(1.0);
    game::UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
    // No time passes between the raise and this check, so the veil must drop without a fade.
    EXPECT_EQ(background->ImageColor(), BackgroundController::defaultColor);
    EXPECT_FALSE(background->panelContainer->activeSelf());

    background->Darken(true, {});
    world.Advance(1.0);
    game::UIController::ShowUIPanelAloneAction.Raise(UIPanelType::None);
    EXPECT_TRUE(background->panelContainer->activeSelf());
    EXPECT_EQ(background->ImageColor(), background->colorDrak)
        << "hiding every panel leaves the veil as it is";
}

}  // namespace

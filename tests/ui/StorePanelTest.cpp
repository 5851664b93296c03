/*
 * Builds the store panel in a fresh world, opens it through the panel-request event, and follows
 * the slide with simulated time and pointer input. Probes on the request and sound events record
 * what a press causes, while the rect positions and the active flag show where the panel stands.
 * Channels are cleared before the scene loads, so listeners from an earlier test cannot react to
 * this one's events.
 */
#include <gtest/gtest.h>

#include "core/ChannelProbe.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/StorePanelController.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"

namespace {
using game::StorePanelController;
using game::UIPanelType;

// A canvas the size of the reference layout, so canvas units are pixels.
class StorePanelTest : public ::testing::Test {
protected:
    StorePanelTest() {
        engine::ChannelBase::ClearAll();
        world.screen().width = 1080;
        world.screen().height = 1920;
        world.LoadScene([this](engine::World& w) {
            w.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
            auto* canvas = w.CreateObject("Canvas")->AddComponent<engine::Canvas>();
            w.CreateObject("UI")->AddComponent<game::UIController>();
            game::UIBuilder ui(w);
            store = StorePanelController::Build(ui, &canvas->transform());
        });
    }

    // Presses and releases the back button where it is drawn now.
    void PressBack() {
        // The centre is read at the moment of the press because the button moves with the slide; a
        // fixed point could miss it.
        const engine::Vector2 at = store->buttonBackRect->CanvasRect().center();
        world.input().PointerDown(at);
        // Press and release fall in separate steps, so the input is processed once with the
        // pointer down and once with it up.
        world.Step(1.0f / 60);
        world.input().PointerUp(at);
        world.Step(1.0f / 60);
    }
    bool Visible() const { return store->panelContainer->gameObject().activeSelf(); }

    engine::World world{2};
    StorePanelController* store = nullptr;
};

TEST_F(StorePanelTest, TheBackButtonWorksOnlyOnceTheBoardHasSlidIn) {
    testing_support::ChannelProbe panels(game::UIController::ShowUIPanelAloneAction);
    testing_support::ChannelProbe sounds(game::SoundManager::PlaySomeSoundOnce);
    game::UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Store);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(store->boardContainer->anchoredPosition, (engine::Vector2{0, -400}));
    EXPECT_EQ(store->buttonBackRect->anchoredPosition, -store->defaultButtonBackPosition);

    world.Advance(0.2);
    PressBack();
    // The single entry is the request raised by the test itself, so the press at 0.2 s added
    // nothing.
    EXPECT_EQ(panels.size(), 1u);
    EXPECT_EQ(sounds.size(), 0u);
    EXPECT_TRUE(Visible());

    // With the two steps of PressBack this is about 0.63 s after opening, past the end of the
    // slide.
    world.Advance(0.4);
    EXPECT_EQ(store->boardContainer->anchoredPosition, engine::Vector2::zero());
    PressBack();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(std::get<0>(panels.last()), UIPanelType::Main);
    EXPECT_EQ(sounds.size(), 1u);

    // The menu hides the store: the board slides away, then the whole panel goes.
    world.Advance(0.45);
    // Still active about 0.45 s after the click and gone 0.1 s later, which brackets the length of
    // the hiding slide.
    EXPECT_TRUE(Visible());
    world.Advance(0.1);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(store->boardContainer->anchoredPosition, (engine::Vector2{0, -400}));
}

}  // namespace

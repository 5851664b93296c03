/*
 * Each of the popup's three buttons is pressed in a world of its own, and the answer is read back
 * from the player record, the sound channel and a recording URL opener. Every button stamps the
 * time of the try and closes the popup, but only the good one marks the game as rated and opens a
 * link.
 */
#include <gtest/gtest.h>

#include "core/ChannelProbe.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UrlOpener.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "progression/JsonDateTime.h"
#include "progression/PlayerStorage.h"
#include "ui/RatePopupController.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"

namespace {
using game::RatePopupController;

TEST(RatePopupTest, EachButtonRecordsItsAnswerClicksAndClosesOnlyTheGoodOneOpensTheStore) {
    const struct {
        // A pointer to member, so the table can name a button before any popup exists;
        // `popup->*c.button` resolves it later.
        engine::Button* RatePopupController::*button;
        bool rated, opened;
    } cases[] = {
        {&RatePopupController::goodButton, true, true},
        {&RatePopupController::notGoodButton, false, false},
        {&RatePopupController::closeButton, false, false},
    };
    for (const auto& c : cases) {
        engine::ChannelBase::ClearAll();
        engine::World world{4};
        engine::MemoryKeyValueStore store;
        engine::ManualClock clock(engine::Clock::TimePoint(std::chrono::seconds(1704067200)));
        game::PlayerStorage player(store, clock);
        engine::RecordingUrlOpener opener;
        RatePopupController* popup = nullptr;
        world.LoadScene([&](engine::World& w) {
            auto* canvas = w.CreateObject("Canvas")->AddComponent<engine::Canvas>();
            game::UIBuilder ui(w);
            popup = RatePopupController::Build(ui, &canvas->transform(), {&player, &opener});
        });
        testing_support::ChannelProbe sounds(game::SoundManager::PlaySomeSoundOnce);
        testing_support::ChannelProbe panels(game::UIController::ShowUIPanelAloneAction);
        popup->Show();
        ASSERT_TRUE(popup->panelContainer->gameObject().activeSelf());
        engine::Button* button = popup->*c.button;
        // With a single listener, one Invoke gives exactly the one sound counted below.
        EXPECT_EQ(button->onClick.listenerCount(), 1u);
        button->onClick.Invoke();

        EXPECT_EQ(player.ConcretePlayer().IsRateUs(), c.rated);
        // The manual clock is not moved during the test, so the recorded time can be compared
        // exactly.
        EXPECT_EQ(player.ConcretePlayer().DateLastRateTry(),
                  game::JsonDateTime::FromDateTime(clock.UtcNow()));
        EXPECT_EQ(sounds.size(), 1u);
        EXPECT_EQ(opener.urls(), c.opened ? std::vector<std::string>{"market://details?id=brindle.mini.games"}
                                          : std::vector<std::string>{});
        EXPECT_FALSE(popup->panelContainer->gameObject().activeSelf());
        // The popup hides its own container without asking for another panel, so whatever lies
        // under it stays up.
        EXPECT_EQ(panels.size(), 0u);
        game::UIController::Reset();
    }
}

}  // namespace

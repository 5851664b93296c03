/*
 * Drives the info bar with pointer clicks in a headless canvas world and checks the bar, its
 * settings popup, the player record, SoundManager's flags and the stored save. The fixture loads a
 * player and builds a bar for each test; raising ShowUIPanelAloneAction then picks the panel the
 * bar has to react to. A toggle in the popup changes just a pending flag on the bar: the save
 * button carries it into the record, the audio and the store, while the close button drops it.
 * Opening and closing take time, so tests advance the world before judging the popup's final
 * state.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MenuPanelsWorld.h"
#include "core/ChannelProbe.h"
#include "effects/SoundManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/InfoBarController.h"

namespace {
using game::InfoBarController;
using game::SoundManager;
using game::SoundType;
using game::UIPanelType;
using testing_support::ChannelProbe;

class UiInfoBar : public ui_test::MenuPanelsWorld {
public:
    // The player is loaded before the bar is built, so the storage handed to Build already holds a
    // record.
    void SetUp() override {
        playerStorage.LoadPlayer();
        Load([&](game::UIBuilder& ui, engine::Transform* canvasTransform) {
            bar = InfoBarController::Build(ui, canvasTransform, &playerStorage, &gameStorage);
        });
        // Whatever the creation's close left running is over.
        Advance(0.5);
    }
    // Reads activeInHierarchy, so a widget that is itself switched on still counts as inactive
    // under a hidden parent.
    bool Active(const engine::Component* c) const { return c->gameObject().activeInHierarchy(); }
    bool BarShown() const { return bar->container->gameObject().activeInHierarchy(); }
    // Main has to be raised first, because the settings button is not active over the other panels
    // and the click would find nothing. The 0.3 seconds let the popup finish opening.
    void OpenSettings() {
        game::UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
        Click(bar->settingsButton);
        Advance(0.3);
    }
    // The raw saved text, so that comparing two readings shows whether the save changed.
    std::string Stored() const { return store.GetString(playerStorage.playerPrefsSaveString); }

    InfoBarController* bar = nullptr;
};

TEST_F(UiInfoBar, StartsHiddenWithTheSettingsClosed) {
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(Active(bar->settingsPanel));
    EXPECT_FALSE(Active(bar->backgroundImage));
    // Exactly one listener each: none would leave the control dead, and two would run its handler
    // twice per press.
    for (engine::Button* b : {bar->settingsButton, bar->closeSettingsButton, bar->saveButton})
        EXPECT_EQ(b->onClick.listenerCount(), 1u);
    for (engine::Toggle* t : {bar->musicButton, bar->soundButton, bar->vibrationButton})
        EXPECT_EQ(t->onValueChanged.listenerCount(), 1u);
}

TEST_F(UiInfoBar, ShowsOnlyOverTheMenusWithAFreshCoinCount) {
    player().ChangeCoins(1234567);
    const std::pair<UIPanelType, bool> cases[] = {
        {UIPanelType::Main, true},         {UIPanelType::Game, false},  {UIPanelType::Store, true},
        {UIPanelType::LevelResult, false}, {UIPanelType::Promo, false}, {UIPanelType::None, false},
    };
    for (const auto& [type, shown] : cases) {
        // Overwritten before each raise, so a correct count afterwards proves that showing the bar
        // rewrote it and that it is not left over from an earlier case.
        bar->currencySoft->SetText("stale");
        game::UIController::ShowUIPanelAloneAction.Raise(type);
        EXPECT_EQ(BarShown(), shown) << ToString(type);
        if (shown) {
            EXPECT_EQ(bar->currencySoft->text(), "$1,234,567") << ToString(type);
            EXPECT_TRUE(bar->settingsButton->interactable);
            // Settings open from the menu only, never over the store.
            EXPECT_EQ(Active(bar->settingsButton), type == UIPanelType::Main) << ToString(type);
        }
    }
}

TEST_F(UiInfoBar, TheSettingsCloseButtonLiesWithinThePopup) {
    // The popup has not been opened here, so the layout is measured while it is hidden. Both
    // rectangles are in canvas units, and touching edges pass.
    const engine::UIRect body = bar->settingsContainer->CanvasRect();
    const engine::UIRect close =
        bar->closeSettingsButton->gameObject().GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_GE(close.min.x, body.min.x);
    EXPECT_GE(close.min.y, body.min.y);
    EXPECT_LE(close.max().x, body.max().x);
    EXPECT_LE(close.max().y, body.max().y);
}

TEST_F(UiInfoBar, CoinChangesReachTheCountAtOnce) {
    game::UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Store);
    EXPECT_EQ(bar->currencySoft->text(), "$0");
    // No frame runs between the change and the check, so the text has to be updated within the
    // ChangeCoins call and not on the next step.
    player().ChangeCoins(1000);
    EXPECT_EQ(bar->currencySoft->text(), "$1,000");
}

TEST_F(UiInfoBar, SettingsOpenOnTheRecordAndEveryPressClicks) {
    // Set up before the popup opens, so that the clicks raised by opening it are counted too.
    ChannelProbe<SoundType> clicks(SoundManager::PlaySomeSoundOnce);
    OpenSettings();
    // The gear, and the music toggle following a record that has music off.
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(Active(bar->settingsPanel));
    EXPECT_TRUE(Active(bar->backgroundImage));
    EXPECT_EQ(bar->settingsContainer->transform().localScale(), engine::Vector3::one());
    // A new record has music off: the toggle follows it, and so does the pending choice.
    EXPECT_FALSE(bar->musicButton->isOn());
    EXPECT_FALSE(bar->isMusicOn);
    EXPECT_TRUE(bar->soundButton->isOn());
    EXPECT_TRUE(bar->vibrationButton->isOn());

    Click(bar->vibrationButton);
    EXPECT_FALSE(bar->isVibrationOn);
    Click(bar->closeSettingsButton);
    // The two from opening, plus one for the vibration toggle and one for the close button.
    EXPECT_EQ(clicks.size(), 4u);
    for (const auto& [sound] : clicks.raises()) EXPECT_EQ(sound, SoundType::ButtonClick);
    // The panel is still active right after the click and goes away only once its closing has run,
    // hence the second look after 0.3 seconds.
    EXPECT_TRUE(Active(bar->settingsPanel));
    Advance(0.3);
    EXPECT_FALSE(Active(bar->settingsPanel));
    EXPECT_FALSE(Active(bar->backgroundImage));
}

TEST_F(UiInfoBar, ChangesClosedWithoutSavingLeaveTheRecordAndTheAudio) {
    ChannelProbe<SoundType, std::function<bool()>> melody(SoundManager::PlaySomeSoundContinuous);
    // Taken before the popup opens, so a write made by opening, toggling or closing would show as
    // a difference.
    const std::string stored = Stored();
    OpenSettings();
    Click(bar->musicButton);
    Click(bar->soundButton);
    EXPECT_TRUE(bar->isMusicOn);
    Click(bar->closeSettingsButton);
    Advance(0.3);

    EXPECT_FALSE(player().IsMusicOn());
    EXPECT_TRUE(player().IsSoundOn());
    // The world's constructor switches both SoundManager flags on, so music reading false comes
    // from settings applied after that, and it must survive the discarded choice.
    EXPECT_FALSE(SoundManager::CanPlayMusic());
    EXPECT_TRUE(SoundManager::CanPlaySounds());
    EXPECT_EQ(melody.size(), 0u);
    EXPECT_EQ(Stored(), stored);

    // Opening again shows the record, not the discarded choices.
    OpenSettings();
    EXPECT_FALSE(bar->musicButton->isOn());
    EXPECT_TRUE(bar->soundButton->isOn());
    EXPECT_FALSE(bar->isMusicOn);
    EXPECT_TRUE(bar->isSoundOn);
}

TEST_F(UiInfoBar, SavingAppliesStoresAndRestartsTheMelodyOnlyWithMusicOn) {
    struct Case {
        bool musicBefore;
        size_t melodyRequests;
    };
    // One click inverts the starting value: music off becomes on and asks for the melody once,
    // music on becomes off and asks for nothing.
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        player().SetMusicStatus(c.musicBefore);
        playerStorage.ApplyPlayerSettings();
        // Created after the record is set and applied, so it counts only what opening and saving
        // raise. A fresh probe per case also starts again from zero.
        ChannelProbe<SoundType, std::function<bool()>> melody(SoundManager::PlaySomeSoundContinuous);
        OpenSettings();
        Click(bar->musicButton);
        Click(bar->saveButton);

        const bool musicAfter = !c.musicBefore;
        EXPECT_EQ(player().IsMusicOn(), musicAfter);
        EXPECT_EQ(SoundManager::CanPlayMusic(), musicAfter);
        // Fatal on a mismatch, because last() below needs a recorded raise to read.
        ASSERT_EQ(melody.size(), c.melodyRequests) << "music was " << c.musicBefore;
        if (c.melodyRequests) {
            EXPECT_EQ(std::get<0>(melody.last()), SoundType::MainMelody);
            // The request carries a condition as its second argument; called right after saving
            // with music on, it must answer true.
            EXPECT_TRUE(std::get<1>(melody.last())());
        }
        // Matches the saved text literally, with no space after the colon, so a change in how the
        // record is written out would fail here.
        EXPECT_NE(Stored().find(std::string("\"isMusicOn\":") + (musicAfter ? "true" : "false")),
                  std::string::npos)
            << Stored();
        // Lets the popup close fully, so that the next case opens it from the same starting point.
        Advance(0.3);
        EXPECT_FALSE(Active(bar->settingsPanel));
    }
}

}  // namespace

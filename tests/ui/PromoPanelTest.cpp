/*
 * Raising GameStartAction puts the splash up at once, world time fills its bar, and the player and
 * campaign records load only near the end, after which the menu takes over. Session builds a small
 * canvas world with both storages over one store, while Saved fills such a store through storages
 * of its own to stand for an earlier run. Channels are global, so a Session clears them before its
 * scene is built; clearing later would also drop what the panel listens to.
 */
#include <gtest/gtest.h>

#include "core/ChannelProbe.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "ui/PromoPanelController.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"

namespace {
using game::GroupingType;
using game::PromoPanelController;
using game::StateType;

const engine::Color kUnion{0.1f, 0.4f, 0.8f, 1};

// One run of the game up to the splash, over a store that may hold an earlier session.
struct Session {
    // Without `saved` the session starts on an empty store; otherwise it works on a copy, so what
    // it writes stays out of the caller's store.
    explicit Session(const std::string& version, engine::MemoryKeyValueStore* saved = nullptr)
        : store(saved ? *saved : engine::MemoryKeyValueStore{}),
          playerStorage(store, clock),
          stateStorage(store, world.random()) {
        engine::ChannelBase::ClearAll();
        world.LoadScene([&](engine::World& w) {
            w.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
            auto* canvas = w.CreateObject("Canvas")->AddComponent<engine::Canvas>();
            w.CreateObject("UI")->AddComponent<game::UIController>();
            game::UIBuilder ui(w);
            panel = PromoPanelController::Build(ui, &canvas->transform(),
                                                {&playerStorage, &stateStorage, version, kUnion});
            panel->fillingTime = 1.0f;
        });
    }

    // Declaration order is construction order: the storages take the store, the clock and the
    // world's random, so those come first. The first test also unpacks the members by position.
    engine::World world{5};
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    game::PlayerStorage playerStorage;
    game::StateStorage stateStorage;
    PromoPanelController* panel = nullptr;
};

// A save from an earlier session: the player was about to play `current`, held by `owner`.
engine::MemoryKeyValueStore Saved(StateType current, GroupingType owner) {
    // The edits follow the loads, so they land on loaded records, and each record is saved before
    // the store is returned by value.
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    engine::Random random(3);
    game::PlayerStorage player(store, clock);
    game::StateStorage campaign(store, random);
    player.LoadPlayer();
    player.ConcretePlayer().SetCurrecyStateType(current);
    player.SavePlayer();
    campaign.Load();
    campaign.Country().GetState(current)->SetGrouping(owner);
    campaign.Save();
    return store;
}

TEST(PromoPanelTest, TheGameStartShowsTheSplashThenTheBarFillsAndTheRecordsLoad) {
    Session session("1.2");
    auto& [world, store, clock, playerStorage, stateStorage, panel] = session;
    // Attached once the session exists, so the constructor's ClearAll cannot remove it.
    testing_support::ChannelProbe panels(game::UIController::ShowUIPanelAloneAction);
    game::GameManager::GameStartAction.Raise();
    ASSERT_GE(panels.size(), 1u);
    EXPECT_EQ(std::get<0>(panels.raises().front()), game::UIPanelType::Promo);
    EXPECT_EQ(panel->buildVersionText->text(), "ver.1.2");
    EXPECT_TRUE(panel->panelContainer->gameObject().activeSelf());
    // No frame has run yet: the bar starts at a tenth, not at zero.
    EXPECT_FLOAT_EQ(panel->loadingSlider->value(), 0.1f);

    world.Advance(1.0);
    EXPECT_NEAR(panel->loadingSlider->value(), 0.9f, 1e-4f);
    EXPECT_FALSE(playerStorage.Loaded());
    // At 1.0 s the bar is at 0.9 and nothing is loaded; the last tenth and both loads must fit in
    // by 1.55 s.
    world.Advance(0.55);
    EXPECT_FLOAT_EQ(panel->loadingSlider->value(), 1.0f);
    EXPECT_EQ(panel->redFlag->color, kUnion);
    EXPECT_TRUE(playerStorage.Loaded());
    EXPECT_TRUE(stateStorage.Loaded());
    // Loading the player brings up the menu, which puts the splash away.
    EXPECT_EQ(std::get<0>(panels.last()), game::UIPanelType::Main);
    EXPECT_FALSE(panel->panelContainer->gameObject().activeSelf());
}

TEST(PromoPanelTest, ASavedCurrentStateAlreadyOwnedGivesWayToTheNext) {
    const struct {
        GroupingType owner;
        bool replaced;
    } cases[] = {{GroupingType::Union, true}, {GroupingType::EnemyGroup_02, false}};
    for (const auto& c : cases) {
        engine::MemoryKeyValueStore saved = Saved(StateType::NV, c.owner);
        Session session("1.0", &saved);
        game::GameManager::GameStartAction.Raise();
        // Two seconds outlast the whole splash, which the test above sees finished by 1.55 s.
        session.world.Advance(2);
        ASSERT_TRUE(session.playerStorage.Loaded());
        const StateType current = session.playerStorage.ConcretePlayer().CurrecyStateType();
        EXPECT_EQ(current != StateType::NV, c.replaced) << ToString(c.owner);
        // Holds for both owners: a replacement must itself be a state the Union does not hold, and
        // a kept NV still belongs to EnemyGroup_02.
        EXPECT_NE(session.stateStorage.Country().GetState(current)->Grouping(), GroupingType::Union);
    }
}

}  // namespace

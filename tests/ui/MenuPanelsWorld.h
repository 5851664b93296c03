#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DependencyContainer.h"
#include "core/GameStorage.h"
#include "effects/SoundManager.h"
#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "scene/GameScene.h"
#include "scene/SceneAssembly.h"
#include "support/TestFactions.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"
#include "units/GroupingStorage.h"

namespace ui_test {

// A headless canvas world for the menus and the HUD: an event system, a 1080 x 1920 canvas
// on a half-size screen (one canvas unit is half a pixel, so a missed conversion between
// pixels and canvas units shows), the four factions, the registry and both record storages
// over an in-memory store. Panels are built inside Load, as the scene builds them.
class MenuPanelsWorld : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kScreenWidth = 540;
    static constexpr int kScreenHeight = 960;

    MenuPanelsWorld()
        : world(std::make_unique<engine::World>(7)),
          clock(engine::Clock::TimePoint(std::chrono::seconds(1704067200))),
          groupings(testing_support::TestGroupings()),
          playerStorage(store, clock, &gameStorage),
          stateStorage(store, world->random()) {
        engine::ChannelBase::ClearAll();
        game::UIController::Reset();
        game::SoundManager::SetCanPlayMusic(true);
        game::SoundManager::SetCanPlaySounds(true);
        world->screen().width = kScreenWidth;
        world->screen().height = kScreenHeight;
    }
    ~MenuPanelsWorld() override {
        world.reset();
        game::UIController::Reset();
        game::SoundManager::SetCanPlayMusic(true);
        game::SoundManager::SetCanPlaySounds(true);
    }

    // Builds the canvas, then whatever `build` lays on it, then runs the first frame.
    template <typename Build>
    void Load(Build build, bool withSwitcher = true) {
        world->LoadScene([&](engine::World& w) {
            game::SceneAssembly steps(w, {}, scene);
            if (withSwitcher) switcher = steps.Switcher();
            canvas = steps.Canvas();
            game::UIBuilder ui(w);
            build(ui, &canvas->transform());
        });
        Frame();
    }

    void Frame() { world->Step(kFrame); }
    void Advance(double seconds) { world->Advance(seconds, kFrame); }

    // Screen pixels of a canvas point.
    static engine::Vector2 Pixels(engine::Vector2 canvasPoint) { return canvasPoint * 0.5f; }
    static engine::Vector2 CentreOf(const engine::Component* widget) {
        return Pixels(widget->gameObject().GetComponent<engine::RectTransform>()->CanvasRect().center());
    }
    void Press(engine::Vector2 pixels) {
        world->input().PointerDown(pixels);
        Frame();
    }
    void Move(engine::Vector2 pixels) {
        world->input().PointerMove(pixels);
        Frame();
    }
    void Release(engine::Vector2 pixels) {
        world->input().PointerUp(pixels);
        Frame();
    }
    void Click(const engine::Component* widget) {
        Press(CentreOf(widget));
        Release(CentreOf(widget));
    }

    game::Player& player() { return playerStorage.ConcretePlayer(); }

    std::unique_ptr<engine::World> world;
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    game::GameStorage gameStorage;
    game::GroupingStorage groupings;
    game::DependencyContainer registry;
    game::PlayerStorage playerStorage;
    game::StateStorage stateStorage;
    game::GameScene scene;
    engine::Canvas* canvas = nullptr;
    game::UIController* switcher = nullptr;
};

// Writes what a set of channels hear into one list, in the order they hear it, while it lives.
class EventLog {
public:
    EventLog() = default;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    ~EventLog() {
        for (auto& leave : leaves_) leave();
    }

    template <typename... Args, typename Describe>
    void Listen(engine::Channel<Args...>& channel, Describe describe) {
        engine::SubscriptionKey key;
        key.owner = this;
        key.type = &typeid(Describe);
        channel.Add(key, [this, describe](Args... args) { entries.push_back(describe(args...)); });
        leaves_.push_back([&channel, key] { channel.Remove(key); });
    }
    std::vector<std::string> entries;

private:
    std::vector<std::function<void()>> leaves_;
};

}  // namespace ui_test

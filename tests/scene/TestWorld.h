#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "effects/VibrationController.h"
#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Vibrator.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/Country.h"
#include "progression/PlayerStorage.h"
#include "progression/State.h"
#include "progression/StateStorage.h"
#include "scene/Game.h"
#include "support/TestContent.h"
#include "ui/MainPanelController.h"

namespace scene_test {

using testing_support::ContentDirectory;
using testing_support::RepoRoot;

// What a start finds on the device: the store a previous run left (none: a first start)
// and the system's locale (empty: none said).
struct Device {
    const engine::MemoryKeyValueStore* store = nullptr;
    std::string locale;
};

// The whole game built headless, as the simulator runs it: the shipped content, an
// in-memory store, a hand-driven clock, a recording vibrator and a fixed seed. Nothing
// runs until advance() steps the world in frames of 1/60 s. With `panels` the real panels
// run the start-up and the menus, and the test taps their controls as a finger would; the
// phone services' stand-in reports the MI channel, so a lost level can be retried through its
// rewarded video. Without panels the test raises the level's channels itself.
class TestWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit TestWorld(uint64_t seed = 1, bool panels = false, int width = 1080, int height = 1920,
                       int sdkChannel = 1, const Device& device = {})
        : store(device.store ? *device.store : engine::MemoryKeyValueStore{}),
          clock(engine::Clock::TimePoint(std::chrono::seconds(1704067200))) {
        engine::ChannelBase::ClearAll();
        game::VibrationController::Init(&vibrator);
        game::Game::Options options;
        options.seed = seed;
        options.contentDirectory = ContentDirectory();
        options.store = &store;
        options.clock = &clock;
        options.screenWidth = width;
        options.screenHeight = height;
        options.panels = panels;
        options.sdkChannel = sdkChannel;
        options.locale = device.locale;
        std::string error;
        game = game::Game::Create(options, error);
        EXPECT_TRUE(game) << error;
    }
    ~TestWorld() {
        game.reset();
        game::VibrationController::Init(nullptr);
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::World& world() { return game->world(); }
    game::DependencyContainer& registry() { return game->registry(); }
    const game::GameScene& scene() const { return game->scene(); }
    void advance(double seconds) { world().Advance(seconds, kFrame); }
    void frame() { world().Step(kFrame); }
    double now() { return world().time().unscaledTimeAsDouble(); }
    // Presses and releases the control where the canvas has it in front: false, and nothing
    // pressed, when no spot of it can be reached.
    bool Tap(engine::Component* control) {
        auto* target = dynamic_cast<engine::Selectable*>(control);
        engine::EventSystem* events = engine::EventSystem::Of(world());
        const engine::Canvas* canvas = control ? engine::Canvas::Of(control->gameObject()) : nullptr;
        const auto* rect = control ? control->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!target || !events || !canvas || !rect) return false;
        const engine::UIRect r = rect->CanvasRect();
        for (float fy : {0.5f, 0.35f, 0.65f}) {
            const engine::Vector2 p =
                canvas->CanvasToScreen({r.min.x + r.size.x * 0.5f, r.min.y + r.size.y * fy});
            if (events->ControlAt(p) != target) continue;
            world().input().PointerDown(p);
            frame();
            world().input().PointerUp(p);
            frame();
            return true;
        }
        return false;
    }
    // From start-up through the promo to the main panel, a tap on its play area, and on until
    // the level is in play.
    bool PlayFromMenu() {
        advance(4);
        if (!scene().mainPanel || !Tap(scene().mainPanel->eventTriggerPlay)) return false;
        advance(6);
        return true;
    }
    // The campaign one win from its end: every state but the one played next is the player's.
    void WinAllButTheNextState() {
        game::Country& country = game->stateStorage().Country();
        const game::StateType next = game->playerStorage().ConcretePlayer().CurrecyStateType();
        for (const game::State& state : country.States())
            if (state.StateType() != next)
                country.GetState(state.StateType())->SetGrouping(game::GroupingType::Union);
    }
    // What the promo panel does once its bar is full: the player and the campaign are read.
    void LoadRecords() {
        game->playerStorage().LoadPlayer();
        game->stateStorage().Load();
    }

    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    engine::RecordingVibrator vibrator;
    std::unique_ptr<game::Game> game;
};

}  // namespace scene_test

/*
 * Drives PlayerMapController through its ShowPlayerMapAction channel and checks what the map then
 * shows. The fixture builds the shipped campaign map into a World, wires a controller to storages
 * holding a new player's records, and leaves the map hidden. Raising true must show the container,
 * colour the shapes and icons by owner, pulse the player's current state, and send the camera
 * there through the CameraController channels and the registry; raising false must only hide it.
 * Records have to be changed before the raise that is meant to show them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/ChannelProbe.h"
#include "core/DependencyContainer.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "level/CameraController.h"
#include "progression/CampaignMapBuilder.h"
#include "progression/PlayerMapController.h"
#include "progression/PlayerStorage.h"
#include "progression/StateObject.h"
#include "progression/StateStorage.h"
#include "support/TestContent.h"
#include "units/GroupingStorage.h"

namespace {
using game::GroupingType;
using game::PlayerMapController;
using game::StateObject;
using game::StateType;

std::filesystem::path Content(const char* file) {
    return testing_support::ContentPath(file);
}

// The campaign map as the scene lays it out, over a new player's records.
class PlayerMapTest : public ::testing::Test {
protected:
    // The initialisers use store, clock and world, so those members must be declared above the two
    // storages. Checks in here are EXPECT because ASSERT returns from the function, which a
    // constructor does not allow.
    PlayerMapTest() : playerStorage(store, clock), stateStorage(store, world.random()) {
        // The channels are reached through classes, not through this fixture, so listeners could
        // carry over from one test to the next. Clearing has to come before the scene is built, or
        // the new controller's own subscription would go as well.
        engine::ChannelBase::ClearAll();
        std::string error;
        EXPECT_TRUE(groupings.LoadFromFile(Content("factions.json"), error)) << error;
        game::CampaignMapBuilder::Map map;
        EXPECT_TRUE(game::CampaignMapBuilder::Load(Content("campaign_map.json"), map, error)) << error;
        world.LoadScene([&](engine::World& w) {
            container = w.CreateObject("CampaignMap");
            // Away from the origin, so a mix-up of local and world positions shows in the camera
            // and icon checks.
            container->transform().SetPosition({-40, 0, 200});
            const auto built = game::CampaignMapBuilder::Build(w, &container->transform(), map);
            // The controller sits on an object of its own, not on the container, so hiding the
            // container does not switch off the component that has to answer the next show.
            controller = w.CreateObject("PlayerMap")->AddComponent<PlayerMapController>();
            controller->groupingStorageSO = &groupings;
            controller->stateStorageSO = &stateStorage;
            controller->playerStorageSO = &playerStorage;
            controller->dependencyContainerSO = &registry;
            built.AssignTo(*controller, &container->transform());
            // Starts hidden, so a later activeSelf() of true can only come from the controller.
            container->SetActive(false);
        });
    }

    // Gives null for a type that has no shape; callers use the result unchecked, so ask only for
    // states on the map.
    StateObject* Shape(StateType type) const {
        for (StateObject* s : controller->availableStates)
            if (s->StateType() == type) return s;
        return nullptr;
    }
    // Icons grown past their size after the settle: the pulsing ones.
    std::vector<StateType> Pulsing() {
        // Every call moves the world on by 0.45 seconds, so asking is not free of side effects.
        // That time lets a new pulse grow past the 1.01 threshold and an ended one shrink back
        // under it.
        world.Advance(0.45);
        std::vector<StateType> out;
        for (StateObject* s : controller->availableStates)
            if (s->imageState->transform().localScale().x > 1.01f) out.push_back(s->StateType());
        return out;
    }
    // Dereferences the lookup directly, so the faction must be present in factions.json.
    const game::Grouping& Faction(GroupingType type) const { return *groupings.GetGrouping(type); }

    // Members are constructed in this order and destroyed in reverse: the world, store and clock
    // exist before the storages that take them.
    engine::World world{11};
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    game::PlayerStorage playerStorage;
    game::StateStorage stateStorage;
    game::GroupingStorage groupings;
    game::DependencyContainer registry;
    engine::GameObject* container = nullptr;
    PlayerMapController* controller = nullptr;
};

TEST_F(PlayerMapTest, ANewPlayerSeesWashingtonToCaptureAndEveryOtherStateInEnemyHands) {
    // Probes record only what is raised after they are made, so they come before the show.
    testing_support::ChannelProbe orthographic(game::CameraController::SetOrthographicAction);
    testing_support::ChannelProbe jump(game::CameraController::SetCameraPositionAction);
    PlayerMapController::ShowPlayerMapAction.Raise(true);
    EXPECT_TRUE(container->activeSelf());

    StateObject* wa = Shape(StateType::WA);
    EXPECT_EQ(wa->meshRenderer()->material().GetColor("_Color"), controller->captureColorState);
    EXPECT_EQ(wa->imageState->sprite, controller->captureSprite);
    EXPECT_EQ(wa->imageState->color, engine::Color::white());
    for (StateObject* s : controller->availableStates) {
        if (s == wa) continue;
        // The expected owner is read from the same storage the controller uses, so the check holds
        // whichever faction a state was given.
        const game::Grouping& owner = Faction(stateStorage.Country().GetState(s->StateType())->Grouping());
        EXPECT_EQ(s->meshRenderer()->material().GetColor("_Color"), controller->enemysColorState);
        EXPECT_EQ(s->imageState->sprite, owner.Sprite()) << ToString(s->StateType());
        EXPECT_EQ(s->imageState->color, owner.UseColorToIcon());
    }
    for (engine::MeshRenderer* closed : controller->closedStates)
        EXPECT_EQ(closed->material().GetColor("_Color"), controller->closedColorState);
    EXPECT_EQ(Pulsing(), std::vector<StateType>{StateType::WA});

    // The camera stands over Washington, at the viewpoint's height and turned like it.
    const engine::Vector3 shape = wa->transform().position();
    // The shape's position already includes the container's offset. Only x and z come from the
    // state; the height is the viewpoint's, and cameraOffset is added on all three axes.
    const engine::Vector3 at{shape.x + controller->cameraOffset.x,
                             controller->cameraViewPoint->position().y + controller->cameraOffset.y,
                             shape.z + controller->cameraOffset.z};
    EXPECT_EQ(orthographic.raises(), std::vector<std::tuple<bool>>{{true}});
    // Compares pointers: the registry must hold the viewpoint itself, not an equal transform.
    EXPECT_EQ(registry.CameraViewStatePoint(), controller->cameraViewPoint);
    EXPECT_EQ(registry.CurrencyStatePlayerMap(), at);
    ASSERT_EQ(jump.size(), 1u);
    EXPECT_EQ(std::get<0>(jump.last()), at);
    EXPECT_EQ(std::get<1>(jump.last()), controller->cameraViewPoint->eulerAngles());
}

TEST_F(PlayerMapTest, AStateTheUnionHoldsShowsItsColoursAndStaysStill) {
    // Changes the record before the show. The player's current state is still Washington, so
    // Oregon takes the faction's look while the pulse stays where it was.
    stateStorage.Country().GetState(StateType::OR)->SetGrouping(GroupingType::Union);
    PlayerMapController::ShowPlayerMapAction.Raise(true);
    StateObject* oregon = Shape(StateType::OR);
    const game::Grouping& own = Faction(GroupingType::Union);
    EXPECT_EQ(oregon->meshRenderer()->material().GetColor("_Color"), own.Color());
    EXPECT_EQ(oregon->imageState->sprite, own.Sprite());
    EXPECT_EQ(oregon->imageState->color, own.UseColorToIcon());
    EXPECT_EQ(Pulsing(), std::vector<StateType>{StateType::WA});
}

TEST_F(PlayerMapTest, ShowingAgainMovesThePulseAndHidingTouchesNothingButTheMap) {
    PlayerMapController::ShowPlayerMapAction.Raise(true);
    EXPECT_EQ(Pulsing(), std::vector<StateType>{StateType::WA});
    // The following show must start Idaho's pulse and also bring Washington's icon back to size,
    // since Pulsing has to return exactly one state.
    playerStorage.ConcretePlayer().SetCurrecyStateType(StateType::ID);
    PlayerMapController::ShowPlayerMapAction.Raise(true);
    EXPECT_EQ(Pulsing(), std::vector<StateType>{StateType::ID});
    // A repeated show for an unchanged state must neither stop the pulse nor start another one
    // elsewhere.
    PlayerMapController::ShowPlayerMapAction.Raise(true);
    EXPECT_EQ(Pulsing(), std::vector<StateType>{StateType::ID});

    // Made after the shows above, so its count of zero concerns the hide alone.
    testing_support::ChannelProbe jump(game::CameraController::SetCameraPositionAction);
    const engine::Vector3 before = registry.CurrencyStatePlayerMap();
    PlayerMapController::ShowPlayerMapAction.Raise(false);
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(jump.size(), 0u);
    EXPECT_EQ(registry.CurrencyStatePlayerMap(), before);
    // The icon keeps beating while hidden, ready for the next look.
    EXPECT_EQ(Pulsing(), std::vector<StateType>{StateType::ID});
}

// On a phone the map is wider than the screen: an icon the edge would cut is moved in by
// up to half its size or, further out, not drawn; none is left cut in half.
TEST_F(PlayerMapTest, IconsTheScreenEdgeWouldCutAreMovedInOrLeftOut) {
    world.screen() = {360, 780, 1};
    testing_support::ChannelProbe jump(game::CameraController::SetCameraPositionAction);
    PlayerMapController::ShowPlayerMapAction.Raise(true);
    ASSERT_EQ(jump.size(), 1u);
    // The test carries out the recorded jump by hand, giving the camera the position and angles
    // the controller asked for.
    engine::GameObject* eye = world.CreateObject("Camera");
    eye->transform().SetPosition(std::get<0>(jump.last()));
    eye->transform().SetEulerAngles(std::get<1>(jump.last()));
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // A small size shows little of the map, which pushes some icons to the screen edge or past it;
    // the size of 200 further down brings them all into view.
    camera->SetOrthographicSize(30);
    controller->mainCamera = camera;
    // One frame has to pass after the camera is assigned, so that the controller can place the
    // icons for it.
    world.Advance(1.0 / 60);

    int hidden = 0, whole = 0;
    for (StateObject* s : controller->availableStates) {
        engine::Transform& icon = s->imageState->transform();
        const engine::Vector3 at = camera->WorldToScreenPoint(icon.position());
        // A point one icon size above the centre along the camera's up axis gives the icon's size
        // in pixels. If that is 40, half is 20, and the centre must lie between 20 and 340 across
        // and between 20 and 760 up.
        const engine::Vector3 top =
            camera->WorldToScreenPoint(icon.position() + eye->transform().up() * s->imageState->size);
        const float half = (top.y - at.y) * 0.5f;
        if (!s->imageState->enabled()) {
            ++hidden;
            continue;
        }
        ++whole;
        EXPECT_GE(at.x - half, 0) << ToString(s->StateType());
        EXPECT_LE(at.x + half, 360) << ToString(s->StateType());
        EXPECT_GE(at.y - half, 0) << ToString(s->StateType());
        EXPECT_LE(at.y + half, 780) << ToString(s->StateType());
        // Where the icon would be without a shift: straight over its shape, at its own local
        // height. The limit of 0.6 of the size leaves a little room over the half size described
        // above.
        const engine::Vector3 home = icon.parent()->TransformPoint({0, icon.localPosition().y, 0});
        EXPECT_LE((icon.position() - home).magnitude(), s->imageState->size * 0.6f + 1e-3f)
            << ToString(s->StateType());
    }
    // Keeps the loop from passing on nothing: both outcomes, drawn whole and left out, must really
    // occur.
    EXPECT_GT(whole, 3);
    EXPECT_GT(hidden, 0);
    // Further away again, every icon is whole where it belongs.
    camera->SetOrthographicSize(200);
    // Another frame is needed for the new size to take effect. The local x must then be exactly 0
    // again, so shifts do not add up from frame to frame.
    world.Advance(1.0 / 60);
    for (StateObject* s : controller->availableStates) {
        EXPECT_TRUE(s->imageState->enabled()) << ToString(s->StateType());
        EXPECT_EQ(s->imageState->transform().localPosition().x, 0) << ToString(s->StateType());
    }
}

}  // namespace

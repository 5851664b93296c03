/*
 * Checks that the cameras, sprites, labels and canvases a World lists for drawing, and the event
 * system looked up through it, belong to that world and to no other. One helper fills a world with
 * a single component of each kind and hands back raw pointers; another compares the world's lists
 * with those pointers. The world owns the components, so the pointers are good only while it
 * lives. The last test follows one list while an object wakes and another is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/WorldLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace {
using namespace engine;

// One of each thing a renderer looks up, on objects of its own.
struct Scene {
    Camera* camera;
    SpriteRenderer* sprite;
    WorldLabel* label;
    Canvas* canvas;
    EventSystem* events;
};

// The callback fills s by reference, so the scene must be loaded before LoadScene returns.
Scene Populate(World& world) {
    Scene s{};
    world.LoadScene([&](World& w) {
        s.camera = w.CreateObject("Camera")->AddComponent<Camera>();
        s.sprite = w.CreateObject("Icon")->AddComponent<SpriteRenderer>();
        s.label = w.CreateObject("Label")->AddComponent<WorldLabel>();
        s.canvas = w.CreateObject("Canvas")->AddComponent<Canvas>();
        s.events = w.CreateObject("EventSystem")->AddComponent<EventSystem>();
    });
    return s;
}

template <typename T>
std::vector<T*> Only(T* one) {
    return {one};
}

void ExpectHoldsOnly(const World& world, const Scene& s) {
    const Drawables& d = world.drawables();
    EXPECT_EQ(d.cameras.InCreationOrder(), Only(s.camera));
    EXPECT_EQ(d.sprites.InCreationOrder(), Only(s.sprite));
    EXPECT_EQ(d.labels.InCreationOrder(), Only(s.label));
    EXPECT_EQ(d.canvases.InCreationOrder(), Only(s.canvas));
    EXPECT_EQ(EventSystem::Of(world), s.events);
}

TEST(Drawables, EachWorldSeesOnlyItsOwnObjectsWhileOthersComeAndGo) {
    auto first = std::make_unique<World>(1);
    const Scene a = Populate(*first);
    {
        World second(2);
        const Scene b = Populate(second);
        ExpectHoldsOnly(*first, a);
        ExpectHoldsOnly(second, b);
    }
    // A world torn down takes its objects along and leaves the others' alone.
    ExpectHoldsOnly(*first, a);
    // From here the pointers in a dangle, so only the third world is looked at.
    first.reset();
    World third(3);
    const Drawables& d = third.drawables();
    EXPECT_TRUE(d.cameras.InCreationOrder().empty());
    EXPECT_TRUE(d.sprites.InCreationOrder().empty());
    EXPECT_TRUE(d.labels.InCreationOrder().empty());
    EXPECT_TRUE(d.canvases.InCreationOrder().empty());
    EXPECT_EQ(EventSystem::Of(third), nullptr);
    ExpectHoldsOnly(third, Populate(third));
}

TEST(Drawables, ListInCreationOrderFromWakingToDestruction) {
    World world(1);
    GameObject* late = nullptr;
    SpriteRenderer* early = nullptr;
    world.LoadScene([&](World& w) {
        // Created first but asleep until shown: it still comes first, where a walk of the
        // scene would meet it.
        late = w.CreateObject("Hidden");
        late->AddComponent<SpriteRenderer>();
        late->SetActive(false);
        early = w.CreateObject("Shown")->AddComponent<SpriteRenderer>();
    });
    EXPECT_EQ(world.drawables().sprites.InCreationOrder(), Only(early));
    // Waking inserts the sprite ahead of early, although it joins the list later: its place comes
    // from creation.
    late->SetActive(true);
    auto* hidden = late->GetComponent<SpriteRenderer>();
    EXPECT_EQ(world.drawables().sprites.InCreationOrder(), (std::vector<SpriteRenderer*>{hidden, early}));
    world.Destroy(&early->gameObject());
    // The list is read after a step, by which time the destroyed object has left it.
    world.Step(1.0f / 60);
    EXPECT_EQ(world.drawables().sprites.InCreationOrder(), Only(hidden));
}

}  // namespace

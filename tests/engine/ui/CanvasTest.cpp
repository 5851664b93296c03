/*
 * Runs the UI in a small world: a canvas lays out elements, an EventSystem turns queued pointer
 * input into presses, drags and clicks, and controls report through listeners. The fixture builds
 * canvas and event system before each test; tests then add elements and send input, one event per
 * world step. Layout is given in canvas units but input in screen pixels, so positions pass
 * through At unless a test wants raw pixels.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {
using namespace engine;

// A 1080 x 1920 canvas on a 540 x 960 screen: one canvas unit is half a pixel.
struct CanvasWorld : ::testing::Test {
    World world{1};
    Canvas* canvas = nullptr;

    void SetUp() override {
        world.screen().width = 540;
        world.screen().height = 960;
        world.LoadScene([&](World& w) {
            w.CreateObject("EventSystem")->AddComponent<EventSystem>();
            canvas = w.CreateObject("Canvas")->AddComponent<Canvas>();
        });
    }
    // A null parent puts the element directly under the canvas. anchor is a fraction of the
    // parent's rectangle, and pos is the offset from it in canvas units.
    GameObject* Element(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
        GameObject* o = world.CreateObject(name, parent ? &parent->transform() : &canvas->transform());
        o->AddComponent<RectTransform>()->Set(anchor, pos, size);
        return o;
    }
    template <typename T>
    T* Control(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
        GameObject* o = Element(name, parent, anchor, pos, size);
        o->AddComponent<Image>();
        return o->AddComponent<T>();
    }
    // Screen pixels of a canvas point.
    Vector2 At(Vector2 canvasPoint) const { return canvasPoint * 0.5f; }
    void Press(Vector2 p) { Frame(Input::EventKind::Down, p); }
    void Move(Vector2 p) { Frame(Input::EventKind::Move, p); }
    void Release(Vector2 p) { Frame(Input::EventKind::Up, p); }
    // Steps the world right after queueing, so the event has been handled when this returns and
    // two events never share a frame.
    void Frame(Input::EventKind kind, Vector2 p) {
        world.input().Queue(kind, p);
        world.Step(1.0f / 60);
    }
};

TEST_F(CanvasWorld, AnchorsPivotsAndScalePlaceElements) {
    GameObject* panel = Element("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->GetComponent<RectTransform>()->Stretch();
    // The anchor is at (540, 1920) and the offset lowers the pivot to (540, 1820). With the pivot
    // at the middle of the top edge, a 400 x 200 element starts at x = 540 - 200 = 340 and y =
    // 1820 - 200 = 1620.
    auto* top = Element("Top", panel, {0.5f, 1}, {0, -100}, {400, 200})->GetComponent<RectTransform>();
    top->pivot = {0.5f, 1};
    auto* corner = Element("Corner", panel, {0, 0}, {10, 20}, {100, 50})->GetComponent<RectTransform>();
    corner->pivot = {0, 0};
    // With anchors apart, the element stretches between them and its size is added to that span.
    // From 0.25 to 0.75 of 1920 is 480 to 1440, so a size of zero still gives a height of 960.
    auto* band = Element("Band", panel, {0, 0.25f}, {0, 0}, {0, 0})->GetComponent<RectTransform>();
    band->anchorMax = {1, 0.75f};

    EXPECT_EQ(canvas->root().size(), (Vector2{1080, 1920}));
    const UIRect t = top->CanvasRect();
    EXPECT_EQ(t.min, (Vector2{340, 1620}));
    EXPECT_EQ(t.size, (Vector2{400, 200}));
    EXPECT_EQ(corner->CanvasRect().min, (Vector2{10, 20}));
    EXPECT_EQ(band->CanvasRect().min, (Vector2{0, 480}));
    EXPECT_EQ(band->CanvasRect().size, (Vector2{1080, 960}));

    // Scale works around the pivot, and a parent's scale carries to its children.
    top->transform().SetLocalScale({0.5f, 0.5f, 1});
    // Half scale leaves the pivot at (540, 1820) and makes the element 200 x 100, so its corner
    // moves to (440, 1720).
    EXPECT_EQ(top->CanvasRect().min, (Vector2{440, 1720}));
    panel->transform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(corner->CanvasRect().size, (Vector2{0, 0}));
}

TEST_F(CanvasWorld, ScreenChangesKeepTheLayoutProportional) {
    world.screen().width = 1080;
    world.screen().height = 1920;
    // No world step follows the change of screen size, so the canvas has to be told to recompute
    // its scale and root size.
    canvas->Refresh();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    // A wider window: the canvas blends width and height, so it neither crops nor stretches.
    world.screen().width = 1920;
    canvas->Refresh();
    // At 1920 x 1920, fitting the width alone would give a root of 1080 x 1080 and fitting the
    // height alone 1920 x 1920; the blend lies between the two.
    EXPECT_GT(canvas->root().size().x, 1080.0f);
    EXPECT_LT(canvas->root().size().y, 1920.0f);
}

TEST_F(CanvasWorld, ThePressGoesToTheFrontMostControlOnly) {
    // A full-screen area (the map's drag area) behind a panel with a button.
    auto* area = Control<PointerEventArea>("Area", nullptr, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    int areaDowns = 0;
    area->Add(PointerEventType::PointerDown, [&](const PointerEventData&) { ++areaDowns; });
    GameObject* panel = Element("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 600});
    panel->AddComponent<Image>();
    auto* button = Control<Button>("Button", panel, {0.5f, 0.5f}, {0, 0}, {200, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // The canvas centre is covered by area, panel and button alike, and only the button, the
    // front-most, may react.
    Press(At({540, 960}));
    Release(At({540, 960}));
    EXPECT_EQ(clicks, 1);
    // On the panel but off the button: the panel swallows it.
    Press(At({540, 1200}));
    Release(At({540, 1200}));
    // The panel reaches from y = 660 to 1260, so 1200 is on it but below nothing else. It has an
    // Image and no control, which is enough to keep the press from the area.
    EXPECT_EQ(areaDowns, 0);
    // Still true after the release, since it describes where the latest press landed.
    EXPECT_TRUE(EventSystem::Of(world)->pressOnUI());
    // Outside the panel the area hears it.
    Press(At({100, 100}));
    Release(At({100, 100}));
    EXPECT_EQ(areaDowns, 1);
    // A hidden panel catches nothing.
    panel->SetActive(false);
    Press(At({540, 960}));
    Release(At({540, 960}));
    // Hiding the panel hides its child button as well, so the same point now reaches the area and
    // clicks stays at 1.
    EXPECT_EQ(areaDowns, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasWorld, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    auto* a = Control<Button>("A", nullptr, {0.5f, 0.5f}, {-300, 0}, {200, 200});
    auto* b = Control<Button>("B", nullptr, {0.5f, 0.5f}, {300, 0}, {200, 200});
    int aClicks = 0, bClicks = 0;
    a->onClick.AddListener([&] { ++aClicks; });
    b->onClick.AddListener([&] { ++bClicks; });
    // A is centred on x = 540 - 300 = 240 and B on 840, so the pointer goes down on one button and
    // comes up on the other.
    Press(At({240, 960}));
    Move(At({840, 960}));
    Release(At({840, 960}));
    EXPECT_EQ(aClicks + bClicks, 0);

    b->interactable = false;
    Press(At({840, 960}));
    Release(At({840, 960}));
    EXPECT_EQ(bClicks, 0);
    b->interactable = true;
    b->onClick.RemoveAllListeners();
    // The new listener adds 10, so a total of 11 would reveal that the removed one was still being
    // called.
    b->onClick.AddListener([&] { bClicks += 10; });
    Press(At({840, 960}));
    Release(At({840, 960}));
    EXPECT_EQ(bClicks, 10);
}

TEST_F(CanvasWorld, AControlDestroyedMidPressHearsNothingMore) {
    auto* button = Control<Button>("Button", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Press(At({540, 960}));
    world.Destroy(&button->gameObject());
    // Gives the destroyed button a frame to go away while the pointer is still down.
    world.Step(1.0f / 60);
    Release(At({540, 960}));  // would reach freed memory if the press were still held
    // There is no value to compare; the result is that the release was processed without a crash.
    SUCCEED();
}

TEST_F(CanvasWorld, DragsReportTheMovementOfEachFrame) {
    auto* area = Control<PointerEventArea>("Area", nullptr, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    std::vector<Vector2> deltas;
    area->Add(PointerEventType::Drag, [&](const PointerEventData& e) { deltas.push_back(e.delta); });
    // Uses raw screen pixels, because the deltas are reported in pixels: (10, -5) here, where
    // canvas units would make it (20, -10).
    Press({100, 100});
    Move({110, 95});
    world.Step(1.0f / 60);  // no movement, no drag
    Move({130, 95});
    Release({130, 95});
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_EQ(deltas[0], (Vector2{10, -5}));
    EXPECT_EQ(deltas[1], (Vector2{20, 0}));
}

TEST_F(CanvasWorld, TogglesAndSlidersReportOnlyChanges) {
    auto* toggle = Control<Toggle>("Toggle", nullptr, {0.5f, 0.5f}, {0, 400}, {100, 100});
    std::vector<bool> toggled;
    toggle->onValueChanged.AddListener([&](bool on) { toggled.push_back(on); });
    toggle->SetIsOn(true);  // already on
    Press(At({540, 1360}));
    Release(At({540, 1360}));
    // The click has turned the toggle off and reported false. Turning it on again here is a real
    // change, but one that must leave the list alone.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(toggled, (std::vector<bool>{false}));

    auto* slider = Control<Slider>("Slider", nullptr, {0.5f, 0.5f}, {0, -400}, {1000, 50});
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // Raising the maximum leaves the value as it is, so nothing is reported; the first entry in
    // values comes from the clamped 250.
    slider->SetMaxValue(100);
    slider->SetValue(250);         // clamped
    slider->SetValue(100);         // unchanged
    slider->SetMaxValue(50);       // the range clamps the value, which is a change
    slider->interactable = false;  // display bars are not dragged
    Press(At({540, 560}));
    Release(At({540, 560}));
    EXPECT_EQ(values, (std::vector<float>{100, 50}));
    slider->interactable = true;
    Press(At({540, 560}));  // the middle of the bar
    Release(At({540, 560}));
    // The bar is 1000 wide and centred on x = 540, so the press falls halfway along it and picks
    // half of the maximum of 50.
    EXPECT_FLOAT_EQ(slider->value(), 25);
}

}  // namespace

/*
 * Exercises the paint display on a bare world: the fixture builds it with UIBuilder under a canvas
 * object, and the tests drive it through the registry's paint value, the static reload channel,
 * and switching its object off and on. Results are read back from the label text and the two
 * slider values. The channel is static and outlives a test, which is why the fixture clears
 * channels before it builds the display. Reloads run over simulated seconds, so those tests
 * advance the world by hand. The last test calls the formatting helpers without a world.
 */
#include <gtest/gtest.h>

#include "core/DependencyContainer.h"
#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "level/PaintGenerator.h"
#include "ui/UIBuilder.h"

namespace {
using game::PaintGenerator;

class PaintDisplay : public ::testing::Test {
public:
    PaintDisplay() : world(5) {
        engine::ChannelBase::ClearAll();
        world.LoadScene([&](engine::World& w) {
            game::UIBuilder ui(w);
            paint = PaintGenerator::Build(ui, &w.CreateObject("Canvas")->transform());
        });
    }
    engine::World world;
    PaintGenerator* paint = nullptr;
};

TEST_F(PaintDisplay, EnablingShowsZeroAYellowSlashAndTheSliderMaximum) {
    EXPECT_EQ(paint->paintSliderText->text(), "0<color=yellow>/</color>20");
    EXPECT_EQ(paint->paintSlider->value(), 0.0f);
    EXPECT_EQ(paint->paintSliderSecond->value(), 0.0f);

    // 2.5 also covers a maximum with a fraction, where 20 must print without one.
    paint->paintSlider->SetMaxValue(2.5f);
    paint->gameObject().SetActive(false);
    paint->gameObject().SetActive(true);
    EXPECT_EQ(paint->paintSliderText->text(), "0<color=yellow>/</color>2.5");
}

TEST_F(PaintDisplay, TheLabelAndTheSecondBarFollowTheReserve) {
    game::DependencyContainer registry;
    // The registry is handed over after the display was enabled, and the cases below expect it to
    // be followed without enabling again.
    paint->dependencyContainerSO = &registry;
    const struct {
        int stored;
        const char* label;
        float bar;
    } cases[] = {{10, "10<color=yellow>/</color>20", 10},
                 {3, "3<color=yellow>/</color>20", 3},
                 // A reserve in debt shows as empty, not as a negative count.
                 {-7, "0<color=yellow>/</color>20", 0}};
    for (const auto& c : cases) {
        registry.SetPaintAvialable(c.stored);
        EXPECT_EQ(paint->paintSliderText->text(), c.label) << c.stored;
        EXPECT_EQ(paint->paintSliderSecond->value(), c.bar) << c.stored;
    }
    // Shown again after a level away, the display reads the reserve as it stands.
    paint->gameObject().SetActive(false);
    registry.SetPaintAvialable(12);
    paint->gameObject().SetActive(true);
    EXPECT_EQ(paint->paintSliderText->text(), "12<color=yellow>/</color>20");
}

TEST_F(PaintDisplay, AReloadFillsTheSliderOverItsDurationAndLeavesItAtZero) {
    PaintGenerator::StartReloadUnitAction.Raise(2.5f);
    // Half of the 2.5 seconds: an even fill to 20 would stand near 10, so the band of 5 to 15
    // leaves room on both sides.
    world.Advance(1.25);
    EXPECT_GT(paint->paintSlider->value(), 5.0f);
    EXPECT_LT(paint->paintSlider->value(), 15.0f);
    // 2.45 of 2.5 seconds have now passed, about 19.6 of 20 on an even fill; the 0.1 after that
    // crosses the end.
    world.Advance(1.2);
    EXPECT_GT(paint->paintSlider->value(), 19.0f) << "just before the end it is nearly full";
    world.Advance(0.1);
    EXPECT_EQ(paint->paintSlider->value(), 0.0f);
}

TEST_F(PaintDisplay, AnInactiveDisplayIgnoresReloads) {
    paint->gameObject().SetActive(false);
    PaintGenerator::StartReloadUnitAction.Raise(2.5f);
    world.Advance(1.0);
    EXPECT_EQ(paint->paintSlider->value(), 0.0f);
}

TEST_F(PaintDisplay, ASecondReloadDuringTheFirstDecidesTheEnd) {
    PaintGenerator::StartReloadUnitAction.Raise(2.5f);
    world.Advance(2.0);
    PaintGenerator::StartReloadUnitAction.Raise(2.5f);
    // Now at 3.0 seconds: the first reload ended at 2.5, and the second, begun at 2.0, runs until
    // 4.5. The later 1.6 reaches 4.6.
    world.Advance(1.0);
    // The first ended and set 0; the second carries on from there.
    EXPECT_GT(paint->paintSlider->value(), 0.0f);
    EXPECT_LT(paint->paintSlider->value(), 20.0f);
    world.Advance(1.6);
    EXPECT_EQ(paint->paintSlider->value(), 0.0f);
}

TEST(PaintFormat, ReplacesBothPlaceholdersAndKeepsTheRest) {
    EXPECT_EQ(PaintGenerator::Format("{0}/{1} {0}", "3", "4"), "3/4 3");
    // A placeholder with no matching argument stays in the text as written.
    EXPECT_EQ(PaintGenerator::Format("{2}", "3", "4"), "{2}");
    EXPECT_EQ(PaintGenerator::ShortestFloat(20.0f), "20");
    EXPECT_EQ(PaintGenerator::ShortestFloat(0.1f), "0.1");
}

}  // namespace

/*
 * Checks the synthesised sound clips and the mixer that plays them, without opening an audio
 * device. The clip tests render samples directly and look at length, loudness and repeatability.
 * The mixer tests start voices, then call Mix by hand, since voices advance, fade and end as
 * buffers are pulled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/ClipSynth.h"
#include "app/desktop/SdlAudioOut.h"

namespace {
using desktop::ClipSynth;
using desktop::SdlAudioOut;

constexpr int kRate = 48000;

// The largest distance from zero on either side; an empty clip gives 0.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

TEST(ClipSynth, ClipsLastAsLongAsTheContentSaysAndStayInRange) {
    // The lengths content/sounds.json gives; the game times one-shots by them.
    struct Case {
        const char* clip;
        double seconds;
    } cases[] = {{"button_click", 0.12}, {"main_melody", 32.0}, {"win_fanfare", 1.6}, {"lose_tune", 1.4}};
    for (const Case& c : cases) {
        EXPECT_TRUE(ClipSynth::Knows(c.clip));
        const auto s = ClipSynth::Render(c.clip, kRate);
        // A hundredth of a second is 480 samples here, so button_click may differ that much from
        // its 5760.
        EXPECT_NEAR(static_cast<double>(s.size()) / kRate, c.seconds, 0.01) << c.clip;
        EXPECT_LE(Peak(s), 1.0f) << c.clip;
        EXPECT_GT(Peak(s), 0.3f) << c.clip;
    }
}

TEST(ClipSynth, TheTuneLoopsWithoutAClick) {
    const auto s = ClipSynth::Render("main_melody", kRate);
    ASSERT_FALSE(s.empty());
    // When looping, the last sample is followed by the first, so a large step between them would
    // be heard as a click.
    EXPECT_LT(std::fabs(s.back() - s.front()), 0.05f);
    EXPECT_LT(Peak(s), 0.6f);  // it plays under everything else
}

TEST(ClipSynth, UnknownClipsAreShortBlipsOfTheirOwn) {
    const auto a = ClipSynth::Render("coin_pickup", kRate);
    const auto b = ClipSynth::Render("unit_spawn", kRate);
    EXPECT_FALSE(ClipSynth::Knows("coin_pickup"));
    EXPECT_GT(a.size(), 0u);
    // Under 16000 samples, a third of a second.
    EXPECT_LT(a.size(), static_cast<size_t>(kRate / 3));
    EXPECT_NE(a, b);
    // The same name must give the same samples on each render.
    EXPECT_EQ(a, ClipSynth::Render("coin_pickup", kRate));
    EXPECT_TRUE(ClipSynth::Render("button_click", 0).empty());
}

// Mixing needs no device: the test pulls buffers as the device thread would.
TEST(SdlAudioOut, OneShotsEndLoopsRunAndStopsFade) {
    SdlAudioOut out;
    // Two floats for each of 4800 frames, so the last frame starts at index 2 * 4799.
    std::vector<float> buffer(2 * 4800);
    const auto click = out.Start("button_click", 1.0f, false);
    const auto tune = out.Start("main_melody", 0.5f, true);
    EXPECT_NE(click, tune);
    EXPECT_EQ(out.soundingCount(), 2u);
    for (int i = 0; i < 3; ++i) out.Mix(buffer.data(), 4800);  // 0.3 s: the click is over
    EXPECT_EQ(out.soundingCount(), 1u);
    out.Stop(click);  // already over: ignored
    // A number that did not come from Start must not disturb the tune.
    out.Stop(12345);
    EXPECT_EQ(out.soundingCount(), 1u);
    out.Stop(tune);
    out.Mix(buffer.data(), 4800);
    EXPECT_EQ(out.soundingCount(), 0u);
    // The fade: the first samples after the stop still sound, the last are silent.
    EXPECT_EQ(buffer[2 * 4799], 0.0f);
    out.Mix(buffer.data(), 4800);
    EXPECT_EQ(Peak(buffer), 0.0f);
}

TEST(SdlAudioOut, ManyVoicesStayInRange) {
    SdlAudioOut out;
    for (int i = 0; i < 40; ++i) out.Start("win_fanfare", 1.0f, false);
    // Forty starts exceed the limit of 32 voices.
    EXPECT_LE(out.soundingCount(), 32u);
    std::vector<float> buffer(2 * 4800);
    out.Mix(buffer.data(), 4800);
    // Many full-volume copies add up far past 1, so the mix has to be held in range.
    EXPECT_LE(Peak(buffer), 1.0f);
    EXPECT_GT(Peak(buffer), 0.5f);
}

}  // namespace

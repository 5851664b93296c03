#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/desktop/ClipSynth.h"
#include "app/desktop/SdlAudioOut.h"
#include "effects/SoundsStorage.h"

namespace {
using desktop::ClipSynth;
using desktop::SdlAudioOut;

constexpr int kRate = 48000;

std::filesystem::path ContentDirectory() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "content";
}

// The largest distance from zero on either side; an empty clip gives 0.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

TEST(ClipSynth, EveryClipOfTheContentIsMadeAsLongAsTheContentSaysAndInRange) {
    // The game times one-shots by the content's lengths; a clip the synthesizer does not
    // know would only blip.
    game::SoundsStorage sounds;
    std::string error;
    ASSERT_TRUE(sounds.LoadFromFile(ContentDirectory() / "sounds.json", error)) << error;
    for (const game::SomeSound& sound : sounds.someSounds) {
        for (const engine::AudioClip& clip : sound.audioClip) {
            EXPECT_TRUE(ClipSynth::Knows(clip.name)) << clip.name;
            const auto s = ClipSynth::Render(clip.name, kRate);
            EXPECT_NEAR(static_cast<double>(s.size()) / kRate, clip.length, 0.01) << clip.name;
            EXPECT_LE(Peak(s), 1.0f) << clip.name;
            EXPECT_GT(Peak(s), 0.2f) << clip.name;
        }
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
    const auto a = ClipSynth::Render("gold_rush", kRate);
    const auto b = ClipSynth::Render("unit_spawn", kRate);
    EXPECT_FALSE(ClipSynth::Knows("gold_rush"));
    EXPECT_GT(a.size(), 0u);
    EXPECT_LT(a.size(), static_cast<size_t>(kRate / 3));
    EXPECT_NE(a, b);
    EXPECT_EQ(a, ClipSynth::Render("gold_rush", kRate));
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

// Two hundred units fighting at once: every blow, shot, painted cell and hit on a base asked
// for in the same moment. The mix stays under full scale, and still sounds.
TEST(SdlAudioOut, ACrowdFightingNeverClips) {
    SdlAudioOut out;
    const char* crowd[] = {"blow_thud", "shot_pop", "cell_tick", "base_hit"};
    std::vector<float> buffer(2 * 480);
    float peak = 0;
    for (int frame = 0; frame < 100; ++frame) {
        for (int i = 0; i < 8; ++i) out.Start(crowd[(frame + i) % 4], 1.0f, false);
        out.Mix(buffer.data(), 480);
        peak = std::max(peak, Peak(buffer));
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(out.soundingCount(), 20u) << "at most five of one clip";
}

}  // namespace

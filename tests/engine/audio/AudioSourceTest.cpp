/*
 * Plays clips through a source whose output is a recorder and whose time comes from a world
 * advanced by hand, so both the mixer calls and the playing state can be checked without sound or
 * waiting. The output is static and shared by sources, so the fixture installs its recorder before
 * each test and clears it afterwards. Some tests change the output midway to separate what the
 * clock decides from what the mixer hears.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/AudioOut.h"

namespace {
using Kind = engine::RecordingAudioOut::Call::Kind;

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        engine::AudioSource::SetOutput(&out);
        source = world.CreateObject("Speaker")->AddComponent<engine::AudioSource>();
        source->clip = &click;
    }
    ~AudioSourceTest() override { engine::AudioSource::SetOutput(nullptr); }

    // Declared before the world, so it is destroyed after the world and the source in it.
    engine::RecordingAudioOut out;
    engine::World world{7};
    engine::AudioClip click{"button_click", 0.5f};
    engine::AudioClip melody{"main_melody", 2.0f};
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AOneShotEndsAfterItsLengthOnTheRealClockALoopDoesNot) {
    struct Case {
        bool loop;
        float timeScale;
        double after;
        bool playing;
    };
    // The click lasts 0.5 seconds: at 0.45 it still plays and at 0.55 it has ended, also with a
    // time scale of 0. The loop still plays at 5.0, ten lengths later.
    for (const Case& c : {Case{false, 1, 0.45, true}, Case{false, 1, 0.55, false},
                          // A paused game does not hold a click open.
                          Case{false, 0, 0.55, false}, Case{true, 1, 5.0, true}}) {
        engine::World w(1);
        auto* s = w.CreateObject("Speaker")->AddComponent<engine::AudioSource>();
        s->clip = &click;
        s->loop = c.loop;
        w.time().SetTimeScale(c.timeScale);
        s->Play();
        w.Advance(c.after, 0.05f);
        EXPECT_EQ(s->isPlaying(), c.playing)
            << "loop=" << c.loop << " scale=" << c.timeScale << " t=" << c.after;
    }
}

TEST_F(AudioSourceTest, PlayAndStopReachTheMixerWithClipVolumeAndLoop) {
    source->volume = 0.3f;
    source->loop = true;
    source->Play();
    source->Stop();
    source->Stop();  // a second stop has no voice left to silence
    // Play and two stops leave two records, not three.
    ASSERT_EQ(out.calls().size(), 2u);
    EXPECT_EQ(out.calls()[0].kind, Kind::Start);
    EXPECT_EQ(out.calls()[0].clip, "button_click");
    EXPECT_FLOAT_EQ(out.calls()[0].volume, 0.3f);
    EXPECT_TRUE(out.calls()[0].loop);
    EXPECT_EQ(out.calls()[1].kind, Kind::Stop);
    // The stop has to name the voice that was started, as the mixer tells sounds apart by it.
    EXPECT_EQ(out.calls()[1].voice, out.calls()[0].voice);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ReplayingCutsThePreviousVoice) {
    source->Play();
    source->clip = &melody;
    source->Play();
    EXPECT_EQ(out.sounding(), std::vector<std::string>{"main_melody"});
    // One second is past the click's 0.5 but within the melody's 2.0, so an end time left over
    // from the first Play would show here.
    world.Advance(1.0, 0.1f);
    EXPECT_TRUE(source->isPlaying()) << "the replay counts from its own start";
}

TEST_F(AudioSourceTest, WithoutAClipNothingHappens) {
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(out.calls().empty());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectSilencesIt) {
    // A loop never ends by itself, so the silence below can only come from the deactivation.
    source->loop = true;
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(out.sounding().empty());
}

TEST_F(AudioSourceTest, WithoutAMixerTheClockStillDecides) {
    engine::AudioSource::SetOutput(nullptr);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    world.Advance(0.6, 0.1f);
    EXPECT_FALSE(source->isPlaying());
    source->Stop();
    EXPECT_TRUE(out.calls().empty());
}

TEST_F(AudioSourceTest, AStopAfterTheMixerWasSwappedDoesNotReachTheNewOne) {
    source->Play();
    engine::RecordingAudioOut other;
    engine::AudioSource::SetOutput(&other);
    // The voice was started on the first recorder; its number means nothing to the other one.
    source->Stop();
    EXPECT_TRUE(other.calls().empty());
    // The local recorder dies with this body, before the fixture's destructor runs, so the static
    // pointer must not still refer to it.
    engine::AudioSource::SetOutput(&out);
}

}  // namespace

/*
 * Drives the sound manager through its static channels and reads the outcome from a recording
 * mixer and from the state of the pooled players. Each test builds a SoundScene, raises requests,
 * moves time on by fixed frames and then looks at what started, what still sounds and how many
 * players are busy. The switches, channels and audio output are static and outlive a world, so the
 * scene sets them on entry and resets the switches and output on exit. A request takes effect
 * inside Raise, while a sound's end is noticed at a poll every 0.25 s, which is why many tests
 * advance by kPoll.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/AudioSourceObject.h"
#include "effects/SoundManager.h"
#include "effects/SoundsStorage.h"
#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/AudioOut.h"

namespace {
using game::AudioSourceObject;
using game::SoundManager;
using game::SoundType;
using Names = std::vector<std::string>;

// The take test builds a second generator from this same seed to predict the world's draws.
constexpr uint64_t kSeed = 4242;
constexpr float kFrame = 1.0f / 60.0f;
// One polling interval and the frame in which it falls due.
constexpr double kPoll = 0.25 + kFrame;

// The records differ on purpose: the volumes tell sounds apart, the click is shorter than one
// poll, the melody outlasts the tests, Win has three takes to draw from and Lose has none.
game::SoundsStorage TestCatalogue() {
    game::SoundsStorage s;
    s.someSounds = {
        {SoundType::ButtonClick, 0.8f, {{"click", 0.1f}}},
        {SoundType::MainMelody, 0.45f, {{"melody", 30.0f}}},
        {SoundType::Win, 1.0f, {{"win_a", 1.0f}, {"win_b", 1.0f}, {"win_c", 1.0f}}},
        {SoundType::Lose, 1.0f, {}},
    };
    return s;
}

// A headless world holding only the sound manager, its players under their own parent,
// and a recording mixer; the switches start on and are put back on afterwards.
struct SoundScene {
    // The manager keeps the address of the catalogue, so the scene must stay where it was built,
    // and a record added to the catalogue later is seen by the manager. The references are set
    // inside the LoadScene callback because the players are built from them as the scene comes up.
    // The editor runs last and can therefore override any of them.
    explicit SoundScene(const std::function<void(SoundManager&)>& editor = {}) : catalogue(TestCatalogue()) {
        engine::ChannelBase::ClearAll();
        SoundManager::SetCanPlayMusic(true);
        SoundManager::SetCanPlaySounds(true);
        engine::AudioSource::SetOutput(&out);
        world->LoadScene([&](engine::World& w) {
            audioParent = w.CreateObject("Audio");
            managerObject = w.CreateObject("SoundManager");
            manager = managerObject->AddComponent<SoundManager>();
            manager->soundStorageSO = &catalogue;
            manager->audioSourcePrefab = AudioSourceObject::MakeTemplate();
            manager->audioParent = &audioParent->transform();
            if (editor) editor(*manager);
        });
    }
    ~SoundScene() {
        // The world is torn down while the mixer is still installed, so a source that stops during
        // teardown has somewhere to report. The output pointer is cleared before the mixer itself
        // is destroyed with the other members.
        world.reset();
        engine::AudioSource::SetOutput(nullptr);
        SoundManager::SetCanPlayMusic(true);
        SoundManager::SetCanPlaySounds(true);
    }

    void Advance(double seconds) { world->Advance(seconds, kFrame); }
    // Counts through the manager's own list, so it cannot be used once the manager has been
    // destroyed.
    size_t Busy() const {
        return static_cast<size_t>(std::count_if(manager->audioSourceObjects.begin(),
                                                 manager->audioSourceObjects.end(),
                                                 [](const AudioSourceObject* p) { return p->IsBusy(); }));
    }
    size_t Players() const { return manager->audioSourceObjects.size(); }

    engine::RecordingAudioOut out;
    game::SoundsStorage catalogue;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>(kSeed);
    engine::GameObject* audioParent = nullptr;
    engine::GameObject* managerObject = nullptr;
    SoundManager* manager = nullptr;
};

// The default condition holds for good, which leaves the music switch and stop requests as the
// ways for the melody to end.
void PlayMelody(std::function<bool()> condition = [] { return true; }) {
    SoundManager::PlaySomeSoundContinuous.Raise(SoundType::MainMelody, std::move(condition));
}

TEST(SoundManager, TenFreePlayersAreReadyUnderTheirParentOnceTheManagerWakes) {
    SoundScene s;
    ASSERT_EQ(s.Players(), 10u);
    for (const AudioSourceObject* p : s.manager->audioSourceObjects) {
        EXPECT_EQ(p->transform().parent(), &s.audioParent->transform());
        EXPECT_EQ(p->SourceSoundType(), SoundType::None);
        EXPECT_FALSE(p->IsBusy());
        EXPECT_NE(p->audioSource, nullptr);
    }
}

TEST(SoundManager, MusicNeedsTheMusicSwitchEverythingElseTheEffectsSwitch) {
    struct Case {
        SoundType type;
        bool continuous;
        bool music;
        bool sounds;
        bool plays;
    };
    // In all rows exactly one switch is on, so a sound that listened to the wrong switch would
    // give the opposite result. MainMelody follows the music switch even as a one-shot, and
    // ButtonClick follows the effects switch even when continuous: the type decides, not the kind
    // of request.
    const Case cases[] = {
        {SoundType::ButtonClick, false, true, false, false},
        {SoundType::ButtonClick, false, false, true, true},
        {SoundType::MainMelody, false, false, true, false},
        {SoundType::MainMelody, false, true, false, true},
        {SoundType::MainMelody, true, false, true, false},
        {SoundType::MainMelody, true, true, false, true},
        {SoundType::ButtonClick, true, true, false, false},
        {SoundType::ButtonClick, true, false, true, true},
    };
    for (const Case& c : cases) {
        SoundScene s;
        SoundManager::SetCanPlayMusic(c.music);
        SoundManager::SetCanPlaySounds(c.sounds);
        if (c.continuous)
            SoundManager::PlaySomeSoundContinuous.Raise(c.type, [] { return true; });
        else
            SoundManager::PlaySomeSoundOnce.Raise(c.type);
        EXPECT_EQ(s.out.startCount(), c.plays ? 1u : 0u) << ToString(c.type) << " continuous=" << c.continuous
                                                         << " music=" << c.music << " sounds=" << c.sounds;
        // A refused request must not take a player either; one left busy without a sound would be
        // lost to the pool.
        EXPECT_EQ(s.Busy(), c.plays ? 1u : 0u);
    }
}

// The melody lasts 30 s, so at 1 s the first request is still playing and the second is dropped
// instead of starting an overlapping copy.
TEST(SoundManager, ASecondMelodyRequestDoesNothingWhileTheFirstPlays) {
    SoundScene s;
    PlayMelody();
    s.Advance(1.0);
    PlayMelody();
    s.Advance(1.0);
    ASSERT_EQ(s.out.startCount(), 1u);
    EXPECT_EQ(s.out.calls()[0].clip, "melody");
    EXPECT_TRUE(s.out.calls()[0].loop);
    EXPECT_FLOAT_EQ(s.out.calls()[0].volume, 0.45f);
    EXPECT_EQ(s.Busy(), 1u);
    EXPECT_TRUE(s.manager->CheckSource(SoundType::MainMelody));
}

TEST(SoundManager, TheMelodyEndsAtTheNextPollOnceItsConditionOrTheMusicSwitchFails) {
    for (bool bySwitch : {true, false}) {
        SoundScene s;
        bool wanted = true;
        PlayMelody([&] { return wanted; });
        // The melody starts at 0 and the change comes at 0.1 s. After another kPoll, about 0.27 s,
        // the time is near 0.37 s: past the poll at 0.25 s and before the one at 0.5 s, so a
        // single poll has to be enough.
        s.Advance(0.1);
        if (bySwitch)
            SoundManager::SetCanPlayMusic(false);
        else
            wanted = false;
        s.Advance(kPoll);
        EXPECT_TRUE(s.out.sounding().empty()) << "bySwitch=" << bySwitch;
        EXPECT_EQ(s.Busy(), 0u);
        // The first player took the melody. Its loop flag must be cleared on release, or the next
        // one-shot given to that player would repeat.
        EXPECT_EQ(s.manager->audioSourceObjects[0]->audioSource->loop, false);

        // Coming back on is not enough: the info bar asks again.
        SoundManager::SetCanPlayMusic(true);
        // With the switch and the condition both true again, a full second of polls brings nothing
        // back: ending the melody ends its watch too, and a new request is needed.
        wanted = true;
        s.Advance(1.0);
        EXPECT_TRUE(s.out.sounding().empty());
        PlayMelody();
        EXPECT_EQ(s.out.sounding(), Names{"melody"});
    }
}

TEST(SoundManager, AConditionFalseAtTheFirstCheckStartsAndStopsTheSoundAtOnce) {
    SoundScene s;
    PlayMelody([] { return false; });
    // No time is advanced, so both calls come from within Raise: the sound is started first and
    // the condition checked straight after, which stops it and frees the player.
    ASSERT_EQ(s.out.calls().size(), 2u);
    EXPECT_EQ(s.out.calls()[0].kind, engine::RecordingAudioOut::Call::Kind::Start);
    EXPECT_EQ(s.out.calls()[1].kind, engine::RecordingAudioOut::Call::Kind::Stop);
    EXPECT_EQ(s.Busy(), 0u);
}

TEST(SoundManager, SwitchingEffectsOffCutsNothingAlreadyPlaying) {
    SoundScene s;
    PlayMelody();
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::Win);
    SoundManager::SetCanPlaySounds(false);
    // Win lasts 1 s, so at 0.5 s it is still sounding. The effects switch is asked when a one-shot
    // starts and does not cut it short, unlike the music switch, which is asked again at each poll
    // of the melody.
    s.Advance(0.5);
    EXPECT_EQ(s.out.sounding().size(), 2u);
    EXPECT_EQ(s.Busy(), 2u);
}

TEST(SoundManager, ElevenOneShotsGrowThePoolByOneAndAllComeFreeForReuse) {
    SoundScene s;
    // All eleven are raised at the same moment, so the ten ready players are taken and the last
    // request has to create another one under the same parent.
    for (int i = 0; i < 11; ++i) SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
    ASSERT_EQ(s.Players(), 11u);
    EXPECT_EQ(s.manager->audioSourceObjects.back()->transform().parent(), &s.audioParent->transform());
    EXPECT_EQ(s.Busy(), 11u);
    // The click is over after 0.1 s, but its player is only looked at every 0.25 s.
    s.Advance(0.2);
    EXPECT_EQ(s.Busy(), 11u);
    // Brings the total to kPoll, about 0.267 s, just beyond the poll at 0.25 s.
    s.Advance(kPoll - 0.2);
    EXPECT_EQ(s.Busy(), 0u);
    EXPECT_TRUE(s.out.sounding().empty());
    for (const AudioSourceObject* p : s.manager->audioSourceObjects)
        EXPECT_EQ(p->SourceSoundType(), SoundType::None);

    for (int i = 0; i < 11; ++i) SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
    // The count stays at 11 because the freed players, including the added one, are used again
    // before any new one is made.
    EXPECT_EQ(s.Players(), 11u);
    EXPECT_EQ(s.Busy(), 11u);
    // The recorder keeps its history across both rounds: 11 + 11 = 22 starts.
    EXPECT_EQ(s.out.startCount(), 22u);
}

TEST(SoundManager, ASoundWithoutClipsOrWithoutARecordLeavesEveryPlayerFree) {
    // Lose has an empty clip list; RewardPopup is not in the catalogue at all.
    for (SoundType type : {SoundType::Lose, SoundType::RewardPopup}) {
        for (bool continuous : {false, true}) {
            SoundScene s;
            if (continuous)
                SoundManager::PlaySomeSoundContinuous.Raise(type, [] { return true; });
            else
                SoundManager::PlaySomeSoundOnce.Raise(type);
            s.Advance(1.0);
            // Nothing reaches the mixer, not even a start followed by a stop, and the pool has not
            // grown.
            EXPECT_TRUE(s.out.calls().empty()) << ToString(type) << " continuous=" << continuous;
            EXPECT_EQ(s.Busy(), 0u);
            EXPECT_EQ(s.Players(), 10u);
        }
    }
}

TEST(SoundManager, StopRequestsSilenceTheirShareOfThePlayers) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        Names left;
    };
    // The names left are listed in the order the sounds were started: melody, click, Win. Stopping
    // by type removes Win alone, and stopping all but music keeps just the melody.
    const Case cases[] = {
        {"type", [] { SoundManager::StopSomeSoundNow.Raise(SoundType::Win); }, {"melody", "click"}},
        {"all", [] { SoundManager::StopAllSoundNow.Raise(); }, {}},
        {"all but music", [] { SoundManager::StopAllSoundWithoutMelodyNow.Raise(); }, {"melody"}},
    };
    for (const Case& c : cases) {
        SoundScene s;
        PlayMelody();
        SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
        SoundManager::PlaySomeSoundOnce.Raise(SoundType::Win);
        c.raise();
        EXPECT_EQ(s.out.sounding(), c.left) << c.name;
        EXPECT_EQ(s.Busy(), c.left.size()) << c.name;
    }
}

TEST(SoundManager, DestroyingTheManagerEndsItsLoopsWithoutTouchingThePlayers) {
    SoundScene s;
    PlayMelody();
    s.world->Destroy(s.managerObject);
    // One frame passes so that the destruction is carried out before the music switch goes off.
    s.Advance(kFrame);
    SoundManager::SetCanPlayMusic(false);
    // A second covers several polls. With a living manager the switch would have ended the melody
    // at the first of them, so its still sounding shows that the watching loop went with the
    // manager.
    s.Advance(1.0);
    EXPECT_EQ(s.out.sounding(), Names{"melody"});
    // The manager is gone; its players are reached through their parent.
    const auto* player =
        s.audioParent->transform().GetChild(0)->gameObject().GetComponent<AudioSourceObject>();
    // The player is still marked as busy with the melody because nobody is left to release it.
    EXPECT_TRUE(player->IsBusy());
    EXPECT_EQ(player->SourceSoundType(), SoundType::MainMelody);
}

TEST(SoundManager, AnInactiveManagerHearsNoRequestsButStillEndsItsMelody) {
    SoundScene s;
    PlayMelody();
    // Deactivation closes the manager's ears to the channels, but its polling of a melody already
    // started goes on.
    s.managerObject->SetActive(false);
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
    EXPECT_EQ(s.out.startCount(), 1u);
    SoundManager::SetCanPlayMusic(false);
    s.Advance(kPoll);
    EXPECT_TRUE(s.out.sounding().empty());

    s.managerObject->SetActive(true);
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
    // A single click sounds: the request raised while the manager was inactive was dropped and not
    // saved up for later.
    EXPECT_EQ(s.out.sounding(), Names{"click"});
}

TEST(SoundManager, AFailingRequestIsLoggedAndDropped) {
    {
        SoundScene s;
        engine::LogCapture log;
        // An empty std::function throws std::bad_function_call when called. The wording of what()
        // differs between standard libraries, so the expected line is built from the exception
        // itself.
        SoundManager::PlaySomeSoundContinuous.Raise(SoundType::MainMelody, std::function<bool()>{});
        EXPECT_TRUE(
            log.contains(std::string("Problem with SoundManager - ") + std::bad_function_call().what()));
        // The manager carries on with the next request.
        SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
        // Looks at the latest sound alone, because the failed melody request may have reached the
        // mixer before its condition was called.
        EXPECT_EQ(s.out.sounding().back(), "click");
    }
    {
        // This template returns an object without an AudioSourceObject, so no usable player can
        // come out of it.
        SoundScene s([](SoundManager& m) {
            m.audioSourcePrefab = [](engine::World& w, engine::Transform* parent) {
                return w.CreateObject("NotAPlayer", parent);
            };
        });
        // Opened after the scene is built, so the exact comparison below covers the two requests
        // alone, one line for each.
        engine::LogCapture log;
        SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
        PlayMelody();
        EXPECT_EQ(log.lines(),
                  (Names{"Problem with SoundManager - the audio player template makes no player",
                         "Problem with SoundManager - the audio player template makes no player"}));
    }
}

// The replay stays in step only while the world's generator is used for nothing but these draws,
// one per play. Range(0, 3) excludes its upper end and gives 0, 1 or 2, the indices of the three
// takes. No time passes, so all twelve plays overlap and the pool grows past ten on the way.
TEST(SoundManager, TheTakeIsDrawnFromTheWorldsGenerator) {
    SoundScene s;
    engine::Random replay(kSeed);
    const Names takes{"win_a", "win_b", "win_c"};
    for (int i = 0; i < 12; ++i) {
        SoundManager::PlaySomeSoundOnce.Raise(SoundType::Win);
        EXPECT_EQ(s.out.calls().back().clip, takes[static_cast<size_t>(replay.Range(0, 3))]) << "play " << i;
    }
    // A sound with one take has nothing to choose: the generator the fight draws from stays put.
    const engine::Random::State before = s.world->random().GetState();
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
    EXPECT_EQ(s.out.calls().back().clip, "click");
    EXPECT_EQ(s.world->random().GetState().s0, before.s0);
    EXPECT_EQ(s.world->random().GetState().s1, before.s1);
}

}  // namespace

namespace {
// A crowd's blows: one start per least interval, never more than the voice limit at once,
// and the limit frees again as the blows end.
TEST(SoundManager, AVoiceLimitAndALeastIntervalThinACrowd) {
    SoundScene s;
    // The blow lasts 0.2 s, may sound twice at once and needs 0.05 s between starts. It is added
    // after the scene is up, which works because the manager reads the catalogue through its
    // pointer.
    s.catalogue.someSounds.push_back({SoundType::Blow, 1.0f, {{"blow", 0.2f}}, 2, 0.05f});
    // Counts over the whole history, so the expected numbers below are running totals. Filtering
    // on Start keeps the stops out of the count.
    auto starts = [&s] {
        return std::count_if(
            s.out.calls().begin(), s.out.calls().end(), [](const engine::RecordingAudioOut::Call& call) {
                return call.kind == engine::RecordingAudioOut::Call::Kind::Start && call.clip == "blow";
            });
    };
    // All five come at the same instant: the first starts and the other four fall within the 0.05
    // s interval.
    for (int i = 0; i < 5; ++i) SoundManager::PlaySomeSoundOnce.Raise(SoundType::Blow);
    EXPECT_EQ(starts(), 1) << "one start per interval";
    // 0.06 s clears the interval while the first blow is still sounding, so the next request
    // becomes the second voice.
    s.Advance(0.06);
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::Blow);
    // The interval has passed again, but at roughly 0.12 s both blows of 0.2 s are still sounding,
    // so this time it is the voice limit that refuses the request.
    s.Advance(0.06);
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::Blow);
    EXPECT_EQ(starts(), 2) << "two voices at most";
    // Long enough for both blows to end and for a poll to free their players, after which the
    // third start goes through.
    s.Advance(0.5);
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::Blow);
    EXPECT_EQ(starts(), 3);
}
}  // namespace

#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {
class Transform;
}

namespace game {

class AudioSourceObject;
class SoundsStorage;
struct SomeSound;

// The game's one audio component: a pool of players, catalogued sounds played once or for
// as long as a caller's condition holds, and the music and effects switches the player's
// settings drive.
class SoundManager : public engine::Component {
public:
    // Editor data.
    SoundsStorage* soundStorageSO = nullptr;
    engine::Template audioSourcePrefab;
    engine::Transform* audioParent = nullptr;
    int deffaultAudioSourcesCount = 10;
    int dellayToCheskSoundMs = 250;

    // In creation order.
    std::vector<AudioSourceObject*> audioSourceObjects;

    static inline engine::Channel<SoundType> PlaySomeSoundOnce{"SoundManager.PlaySomeSoundOnce"};
    // The condition is asked while the sound plays; the sound stops once it returns false.
    static inline engine::Channel<SoundType, std::function<bool()>> PlaySomeSoundContinuous{
        "SoundManager.PlaySomeSoundContinuous"};
    static inline engine::Channel<SoundType> StopSomeSoundNow{"SoundManager.StopSomeSoundNow"};
    static inline engine::Channel<> StopAllSoundNow{"SoundManager.StopAllSoundNow"};
    static inline engine::Channel<> StopAllSoundWithoutMelodyNow{"SoundManager.StopAllSoundWithoutMelodyNow"};

    static bool CanPlayMusic() { return canPlayMusic_; }
    static void SetCanPlayMusic(bool on) { canPlayMusic_ = on; }
    static bool CanPlaySounds() { return canPlaySounds_; }
    static void SetCanPlaySounds(bool on) { canPlaySounds_ = on; }

    // The message a failed request leaves in the log, {0} standing for what went wrong.
    static constexpr std::string_view kProblemMessage = "Problem with SoundManager - {0}";

    void AddAudioSource();
    // The first free player; when every player is busy the pool grows by one.
    AudioSourceObject* GetFreeAudioSource();
    // Whether the first player holding that type is still busy with it.
    bool CheckSource(SoundType soundType) const;

    // Channel handlers.
    void PlaySoundOnce(SoundType soundType);
    void PlaySoundContinuous(SoundType soundType, std::function<bool()> factor);
    void StopSomeSound(SoundType soundType);
    void StopAllSound();
    void StopAllSoundNotMusic();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Ends every continuous sound still waiting, leaving its player as it is.
    void OnDestroy() override;

private:
    static bool SwitchAllows(SoundType soundType);
    // Whether a one-shot of it may start now: under its voice limit and its least interval.
    bool Admits(const SomeSound& sound);
    static void ReportProblem(std::string_view what);
    engine::Routine ContinuousSound(SoundType soundType, std::function<bool()> factor);
    float PollSeconds() const { return static_cast<float>(dellayToCheskSoundMs) / 1000.0f; }
    // The continuous loops live as long as the manager, not as long as its object is
    // active: silencing the manager's handlers must not leave a melody looping unwatched.
    const void* cancellationTokenSource() const { return &cancellationKey_; }

    static inline bool canPlayMusic_ = true;
    static inline bool canPlaySounds_ = true;

    char cancellationKey_ = 0;
    // When each type last started a one-shot, on the real clock; by SoundType.
    std::vector<double> lastStarts_;
};

}  // namespace game

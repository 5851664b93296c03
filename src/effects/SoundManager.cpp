/*
 * Turns sound requests raised on static channels into playback on pooled players. Awake fills the
 * pool, and channel requests arrive between OnEnable and OnDisable. A one-shot must pass its
 * switch, the catalogue lookup and its limits before it takes a free player, which later frees
 * itself. A continuous sound is a routine that loops on its player and polls the caller's
 * condition and the switch until either says no. Exceptions in both paths go to the log.
 */
#include "effects/SoundManager.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "effects/AudioSourceObject.h"
#include "effects/SoundsStorage.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

void SoundManager::Awake() {
    for (int i = 0; i < deffaultAudioSourcesCount; ++i) AddAudioSource();
}

void SoundManager::OnEnable() {
    PlaySomeSoundOnce.Subscribe(this, &SoundManager::PlaySoundOnce);
    PlaySomeSoundContinuous.Subscribe(this, &SoundManager::PlaySoundContinuous);
    StopSomeSoundNow.Subscribe(this, &SoundManager::StopSomeSound);
    StopAllSoundNow.Subscribe(this, &SoundManager::StopAllSound);
    StopAllSoundWithoutMelodyNow.Subscribe(this, &SoundManager::StopAllSoundNotMusic);
}

void SoundManager::OnDisable() {
    PlaySomeSoundOnce.Unsubscribe(this, &SoundManager::PlaySoundOnce);
    PlaySomeSoundContinuous.Unsubscribe(this, &SoundManager::PlaySoundContinuous);
    StopSomeSoundNow.Unsubscribe(this, &SoundManager::StopSomeSound);
    StopAllSoundNow.Unsubscribe(this, &SoundManager::StopAllSound);
    StopAllSoundWithoutMelodyNow.Unsubscribe(this, &SoundManager::StopAllSoundNotMusic);
}

void SoundManager::OnDestroy() {
    world().routines().StopAllOf(cancellationTokenSource());
}

void SoundManager::AddAudioSource() {
    engine::GameObject* player = world().Instantiate(audioSourcePrefab, audioParent);
    if (!player) return;
    if (auto* source = player->GetComponent<AudioSourceObject>()) audioSourceObjects.push_back(source);
}

AudioSourceObject* SoundManager::GetFreeAudioSource() {
    for (AudioSourceObject* source : audioSourceObjects)
        if (!source->IsBusy()) return source;
    // AddAudioSource fails silently, so the size tells whether it made a player. Throwing instead
    // of returning null lets both callers use the result unchecked, inside their try.
    const size_t before = audioSourceObjects.size();
    AddAudioSource();
    if (audioSourceObjects.size() == before)
        throw std::logic_error("the audio player template makes no player");
    return audioSourceObjects.back();
}

bool SoundManager::CheckSource(SoundType soundType) const {
    for (const AudioSourceObject* source : audioSourceObjects)
        if (source->SourceSoundType() == soundType) return source->IsBusy();
    return false;
}

bool SoundManager::SwitchAllows(SoundType soundType) {
    return SomeSound::IsMusic(soundType) ? canPlayMusic_ : canPlaySounds_;
}

void SoundManager::ReportProblem(std::string_view what) {
    std::string line(kProblemMessage);
    line.replace(line.find("{0}"), 3, what);
    engine::Log::Info(line);
}

void SoundManager::PlaySoundOnce(SoundType soundType) {
    // A broken request must cost the player one sound, never the game.
    try {
        if (!SwitchAllows(soundType)) return;
        if (!soundStorageSO) throw std::logic_error("no sound catalogue");
        const SomeSound* sound = soundStorageSO->GetConcreteSound(soundType);
        // Admits records a start when it agrees, so it runs after the switch: a muted request must
        // not use up the interval. An uncatalogued type reaches PlaySound as null, which plays
        // nothing.
        if (sound && !Admits(*sound)) return;
        GetFreeAudioSource()->PlaySound(sound, false);
    } catch (const std::exception& e) {
        ReportProblem(e.what());
    } catch (...) {
        ReportProblem("unknown failure");
    }
}

void SoundManager::PlaySoundContinuous(SoundType soundType, std::function<bool()> factor) {
    world().routines().Start(ContinuousSound(soundType, std::move(factor)), cancellationTokenSource());
}

// The condition is taken by value because the routine outlives the call that started it and asks
// again after each wait.
engine::Routine SoundManager::ContinuousSound(SoundType soundType, std::function<bool()> factor) {
    try {
        // One continuous sound per type: the info bar asks again each time music comes on.
        if (CheckSource(soundType)) co_return;
        if (!SwitchAllows(soundType)) co_return;
        if (!soundStorageSO) throw std::logic_error("no sound catalogue");
        AudioSourceObject* source = GetFreeAudioSource();
        source->PlaySound(soundStorageSO->GetConcreteSound(soundType), true);
        while (factor() && SwitchAllows(soundType)) co_await engine::WaitForSecondsRealtime{PollSeconds()};
        source->StopSound();
    } catch (const std::exception& e) {
        ReportProblem(e.what());
    } catch (...) {
        ReportProblem("unknown failure");
    }
}

bool SoundManager::Admits(const SomeSound& sound) {
    // Voices come before the interval, so a refusal here leaves the last start alone. With
    // maxVoices 2, two busy players of the type turn a third away, loops included.
    if (sound.maxVoices > 0) {
        int sounding = 0;
        for (const AudioSourceObject* source : audioSourceObjects)
            sounding += source->IsBusy() && source->SourceSoundType() == sound.soundType;
        if (sounding >= sound.maxVoices) return false;
    }
    if (sound.minInterval <= 0) return true;
    const auto slot = static_cast<size_t>(sound.soundType);
    // The filler lies far in the past, so the first start of a type passes the interval test
    // below.
    if (lastStarts_.size() <= slot) lastStarts_.resize(slot + 1, -1e9);
    const double now = world().time().unscaledTimeAsDouble();
    // A refusal keeps the old time: with an interval of 0.5 and a start at 10.0, a request at 10.3
    // is refused and one at 10.6 passes.
    if (now - lastStarts_[slot] < static_cast<double>(sound.minInterval)) return false;
    lastStarts_[slot] = now;
    return true;
}

void SoundManager::StopSomeSound(SoundType soundType) {
    for (AudioSourceObject* source : audioSourceObjects)
        if (source->SourceSoundType() == soundType) source->StopSound();
}

void SoundManager::StopAllSound() {
    for (AudioSourceObject* source : audioSourceObjects) source->StopSound();
}

void SoundManager::StopAllSoundNotMusic() {
    for (AudioSourceObject* source : audioSourceObjects)
        if (!SomeSound::IsMusic(source->SourceSoundType())) source->StopSound();
}

}  // namespace game

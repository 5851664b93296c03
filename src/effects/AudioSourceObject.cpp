#include "effects/AudioSourceObject.h"

#include "effects/SomeSound.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

namespace game {

void AudioSourceObject::Awake() {
    audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void AudioSourceObject::OnDestroy() {
    world().routines().StopAllOf(cancellationTokenSource());
}

void AudioSourceObject::PlaySound(const SomeSound* someSound, bool isLoop) {
    if (!someSound || someSound->audioClip.empty() || !audioSource) return;
    audioSource->loop = isLoop;
    isBusy_ = true;
    sourceSoundType_ = someSound->soundType;
    const auto& clips = someSound->audioClip;
    // The world's one generator, so a replayed seed picks the same takes. Only a real choice
    // draws: the fight shares that generator, and a blow or a shot that sounds must not
    // steer what happens next, so the sounds the fight raises have one take each.
    const int index = clips.size() > 1 ? world().random().Range(0, static_cast<int>(clips.size())) : 0;
    audioSource->clip = &clips[static_cast<size_t>(index)];
    audioSource->volume = someSound->soundVolume;
    audioSource->Play();
    if (!isLoop) world().routines().Start(ReleaseWatch(), cancellationTokenSource());
}

void AudioSourceObject::StopSound() {
    if (audioSource) {
        audioSource->Stop();
        audioSource->loop = false;
    }
    sourceSoundType_ = SoundType::None;
    isBusy_ = false;
}

engine::Routine AudioSourceObject::ReleaseWatch() {
    // Polled rather than timed from the clip's length, so a player stopped from elsewhere
    // ends its watch at the next look as well.
    while (audioSource->isPlaying())
        co_await engine::WaitForSecondsRealtime{static_cast<float>(dellayToCheskSoundMs) / 1000.0f};
    StopSound();
}

engine::Template AudioSourceObject::MakeTemplate() {
    return [](engine::World& world, engine::Transform* parent) {
        engine::GameObject* root = world.CreateObject("AudioSource", parent);
        root->AddComponent<engine::AudioSource>();
        root->AddComponent<AudioSourceObject>();
        return root;
    };
}

}  // namespace game

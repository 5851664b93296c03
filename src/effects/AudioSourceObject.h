#pragma once

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {
class AudioSource;
}

namespace game {

struct SomeSound;

// One pooled audio player. The manager hands it a sound; a one-shot frees the player by
// itself once the clip has ended, a loop stays until someone stops it.
class AudioSourceObject : public engine::Component {
public:
    int dellayToCheskSoundMs = 250;
    // Found on the player's object when it wakes.
    engine::AudioSource* audioSource = nullptr;

    SoundType SourceSoundType() const { return sourceSoundType_; }
    bool IsBusy() const { return isBusy_; }

    // A missing sound, or one without clips, leaves the player free and silent.
    void PlaySound(const SomeSound* someSound, bool isLoop);
    void StopSound();

    void Awake() override;
    // Ends a pending release watch; the source itself is left as it is.
    void OnDestroy() override;

    // The player template: "AudioSource" with an engine::AudioSource and an AudioSourceObject.
    static engine::Template MakeTemplate();

private:
    engine::Routine ReleaseWatch();
    // Watches run on the world's clock but belong to this player's lifetime rather than to
    // its object's activity: a player parked under an inactive parent still frees itself.
    const void* cancellationTokenSource() const { return &cancellationKey_; }

    SoundType sourceSoundType_ = SoundType::None;
    bool isBusy_ = false;
    char cancellationKey_ = 0;
};

}  // namespace game

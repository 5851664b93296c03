#pragma once

#include <functional>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"

namespace game {

// The game's audio players. So far its channels and the two switches the player's settings
// drive.
class SoundManager : public engine::Component {
public:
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

private:
    static inline bool canPlayMusic_ = true;
    static inline bool canPlaySounds_ = true;
};

}  // namespace game
